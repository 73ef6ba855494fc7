// An own-voice take compared with its sentence's stretch of the lesson, with sounds read from
// lists and the work run when the test says.

#include "core/learner/take_comparison.h"

#include "media/fftw/fftw_real_spectrum.h"
#include "support/file_bytes.h"
#include "support/held_runner.h"
#include "support/recording_message_sink.h"
#include "support/tone_speech.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lirra;

namespace {

constexpr qint64 RateHz = MfccAnalyzer::SampleRateHz;

QList<qint16> quiet(qint64 ms)
{
    return QList<qint16>(ms * RateHz / 1000, 0);
}

// The tones of `text` rising and falling five times a second, as syllables do: a steady tone is
// no speech to the comparison.
void say(const QString &text, QList<qint16> &out)
{
    QList<qint16> tones;
    test::speakTones(text, 60, tones);
    for (qsizetype i = 0; i < tones.size(); ++i)
        out << qint16(tones[i] * (0.2 + 0.8 * std::abs(std::sin(M_PI * 5.0 * double(i) / RateHz))));
}

// The lesson: 1 s quiet, "Where is the station" (1.2 s), 1 s quiet, "I like green apples" (1.14 s).
QList<qint16> lessonSound()
{
    QList<qint16> sound = quiet(1000);
    say(u"Where is the station"_qs, sound);
    sound += quiet(1000);
    say(u"I like green apples"_qs, sound);
    return sound + quiet(500);
}

QList<qint16> takeOf(const QString &text)
{
    QList<qint16> take = quiet(400);
    say(text, take);
    return take + quiet(400);
}

const SentenceKey Second{u"第1课"_qs, u"32"_qs, u""_qs, u"I like green apples."_qs};

struct Rig {
    QTemporaryDir dir;
    test::RecordingMessageSink sink;
    test::HeldRunner runner;
    VoiceScoreStore scores{sink, u"Lirra之音"_qs};
    QHash<QString, QList<qint16>> sounds{{u"lesson.wav"_qs, lessonSound()}};
    TakeComparison comparison{runner,
                              [this](const QString &path, QString *error) -> std::unique_ptr<PcmStream> {
                                  if (!sounds.contains(path)) {
                                      *error = u"no such file"_qs;
                                      return nullptr;
                                  }
                                  return std::make_unique<test::ListStream>(sounds.value(path));
                              },
                              media::fftwSpectrumFactory(), scores};
    QSignalSpy compared{&comparison, &TakeComparison::compared};
    QSignalSpy failed{&comparison, &TakeComparison::failed};

    Rig()
    {
        test::writeFileBytes(dir.filePath(u"课本.yin"_qs), "course");
        scores.open(dir.filePath(u"课本.yin"_qs));
    }
    // The second sentence of the lesson, 3.2 s to 4.34 s.
    TakeComparison::Request request(const QString &take) const
    {
        return {take, u"lesson.wav"_qs, 3200, 4340, Second, QDate(2026, 12, 17)};
    }
};

} // namespace

class TakeComparisonTest : public QObject {
    Q_OBJECT
private slots:
    // The take is compared with its own sentence's stretch, not the lesson's start, and kept.
    void aTakeIsComparedWithItsSentenceAndKept()
    {
        Rig r;
        r.sounds.insert(u"take.wav"_qs, takeOf(u"I like green apples"_qs));
        r.comparison.compare(r.request(u"take.wav"_qs));
        QVERIFY(r.comparison.busy());
        r.runner.runAll();
        QVERIFY(!r.comparison.busy());
        QCOMPARE(r.compared.size(), 1);
        const auto result = r.compared.first().at(0).value<VoiceSimilarity>();
        const auto score = r.compared.first().at(1).value<VoiceScore>();
        QCOMPARE(result.similarity, 100);
        QCOMPARE(score.best, 100);
        QCOMPARE(score.takes, 1);
        QCOMPARE(r.scores.scores().find(Second)->takes, 1);

        r.sounds.insert(u"take.wav"_qs, takeOf(u"Where is the station"_qs));
        r.comparison.compare(r.request(u"take.wav"_qs));
        r.runner.runAll();
        QVERIFY(r.compared.last().at(0).value<VoiceSimilarity>().similarity < 60);
        QCOMPARE(r.compared.last().at(1).value<VoiceScore>().best, 100);
    }

    // What cannot be compared says why and keeps nothing.
    void nothingToCompareKeepsNothing_data()
    {
        QTest::addColumn<QString>("take");
        QTest::addColumn<QString>("message");
        QTest::newRow("a silent take") << u"silent.wav"_qs << u"录音里听不到声音"_qs;
        QTest::newRow("a take that cannot be read") << u"gone.wav"_qs << u"录音文件读不出来，无法比较：gone.wav"_qs;
    }
    void nothingToCompareKeepsNothing()
    {
        QFETCH(QString, take);
        QFETCH(QString, message);
        Rig r;
        r.sounds.insert(u"silent.wav"_qs, quiet(2000));
        r.comparison.compare(r.request(take));
        r.runner.runAll();
        QCOMPARE(r.compared.size(), 0);
        QCOMPARE(r.failed.size(), 1);
        QVERIFY2(r.failed.first().at(0).toString().startsWith(message), qPrintable(r.failed.first().at(0).toString()));
        QVERIFY(r.scores.scores().entries().isEmpty());
    }

    // A take of another sentence, asked for before the first result came, is the only one shown.
    void aNewerRequestSupersedesTheOlder()
    {
        Rig r;
        r.sounds.insert(u"take.wav"_qs, takeOf(u"I like green apples"_qs));
        r.comparison.compare(r.request(u"take.wav"_qs));
        r.comparison.cancel();
        r.comparison.compare(r.request(u"take.wav"_qs));
        r.runner.runAll();
        QCOMPARE(r.compared.size(), 1);
        QCOMPARE(r.scores.scores().find(Second)->takes, 1);
    }
};

QTEST_GUILESS_MAIN(TakeComparisonTest)
#include "take_comparison_test.moc"
