// The ALSA mixer over a sound card of the test's own (an ALSA configuration naming a control
// plugin whose volumes live in a file), so the same things are checked on every machine: the
// bounds of both controls, the value each holds, a volume set on every channel and clamped to
// the bounds, a change made by another program seen at the next read, and a card that does not
// exist.

#include "core/media/cls_volume.h"
#include "media/alsa/alsa_mixer.h"
#include "support/recording_message_sink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using namespace lirra::media;

namespace {

const QString Card = QStringLiteral("lirra");

} // namespace

class AlsaMixerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_levels;

    // What another program (or the mixer) left in the card's volumes.
    void setLevels(const QByteArray &text)
    {
        QFile file(m_levels);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }
    QByteArray levels() const
    {
        QFile file(m_levels);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_levels = m_dir.filePath(QStringLiteral("levels"));
        setLevels("60 50 40 40\n");
        const QString config = m_dir.filePath(QStringLiteral("asound.conf"));
        QFile conf(config);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("ctl_type.lirra_state { lib \"%1\" }\n"
                                  "ctl.lirra { type lirra_state; state \"%2\" }\n")
                       .arg(QStringLiteral(LIRRA_ALSA_STATE_PLUGIN), m_levels)
                       .toUtf8());
        conf.close();
        // Read by ALSA at its first use in this process: the machine's own cards play no part.
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(config));
    }

    void init() { setLevels("60 50 40 40\n"); }

    void boundsAndValues()
    {
        AlsaMixer mixer(Card);
        QCOMPARE(mixer.open(), 0);
        QVERIFY(mixer.speakerBounds());
        QCOMPARE(mixer.speakerBounds()->min, 0);
        QCOMPARE(mixer.speakerBounds()->max, 87);
        QVERIFY(mixer.micBounds());
        QCOMPARE(mixer.micBounds()->max, 63);
        QCOMPARE(mixer.speakerVolume(), std::optional<int>(60)); // the louder channel
        QCOMPARE(mixer.micVolume(), std::optional<int>(40));
    }

    void setVolumes_data()
    {
        QTest::addColumn<int>("speaker");
        QTest::addColumn<int>("mic");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("within the bounds") << 30 << 20 << QByteArray("30 30 20 20");
        QTest::newRow("above the bounds") << 1000 << 64 << QByteArray("87 87 63 63");
        QTest::newRow("below the bounds") << -5 << -1 << QByteArray("0 0 0 0");
    }
    void setVolumes()
    {
        QFETCH(int, speaker);
        QFETCH(int, mic);
        AlsaMixer mixer(Card);
        QCOMPARE(mixer.open(), 0);
        QVERIFY(mixer.setSpeakerVolume(speaker));
        QVERIFY(mixer.setMicVolume(mic));
        QTEST(levels(), "stored");
        QCOMPARE(mixer.speakerVolume(), std::optional<int>(qBound(0, speaker, 87)));
        QCOMPARE(mixer.micVolume(), std::optional<int>(qBound(0, mic, 63)));
    }

    void changeMadeElsewhereIsSeen()
    {
        AlsaMixer mixer(Card);
        QCOMPARE(mixer.open(), 0);
        QCOMPARE(mixer.speakerVolume(), std::optional<int>(60));
        setLevels("10 12 5 7\n");
        QCOMPARE(mixer.speakerVolume(), std::optional<int>(12));
        QCOMPARE(mixer.micVolume(), std::optional<int>(7));
        // Another handle on the same card, as another program's.
        AlsaMixer other(Card);
        QCOMPARE(other.open(), 0);
        QVERIFY(other.setSpeakerVolume(80));
        QCOMPARE(mixer.speakerVolume(), std::optional<int>(80));
    }

    // The volume class over the card: no message, the bounds, the value read back.
    void volumeClassOverTheCard()
    {
        test::RecordingMessageSink sink;
        clsVolume volume(std::make_unique<AlsaMixer>(Card), sink);
        volume.meOpenMixer();
        QCOMPARE(volume.prMixerErr(), 0);
        QVERIFY(sink.messages.isEmpty());
        QCOMPARE(volume.prSpeakerMaxVolume(), 87);
        QCOMPARE(volume.prMicMaxVolume(), 63);
        QCOMPARE(volume.meReadSpeakerVolume(), std::optional<int>(60));
        volume.setPrSpeakerVolume(86);
        QCOMPARE(levels(), QByteArray("86 86 40 40"));
    }

    void missingCard()
    {
        AlsaMixer mixer(QStringLiteral("hw:lirra-no-such-card"));
        QVERIFY(mixer.open() != 0);
        QVERIFY(!mixer.speakerBounds());
        QVERIFY(!mixer.micBounds());
        QVERIFY(!mixer.speakerVolume());
        QVERIFY(!mixer.setSpeakerVolume(10));

        test::RecordingMessageSink sink;
        clsVolume volume(std::make_unique<AlsaMixer>(QStringLiteral("lirra-no-such-card")), sink);
        volume.meOpenMixer();
        QVERIFY(volume.prMixerErr() != 0);
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages[0].text, QStringLiteral("Could not open the mixer."));
        QCOMPARE(volume.prSpeakerMaxVolume(), 0);
        QVERIFY(!volume.meReadSpeakerVolume());
    }
};

QTEST_GUILESS_MAIN(AlsaMixerTest)
#include "alsa_mixer_test.moc"
