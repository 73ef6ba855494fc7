// The ALSA mixer as this machine has it: either it opens and reports sane bounds, or the volume
// class shows its one message. A card that does not exist never opens.

#include "core/media/cls_volume.h"
#include "media/alsa/alsa_mixer.h"
#include "support/recording_message_sink.h"

#include <QTest>

using namespace lirra;
using namespace lirra::media;

class AlsaMixerTest : public QObject {
    Q_OBJECT
private slots:
    void defaultCard()
    {
        test::RecordingMessageSink sink;
        clsVolume volume(std::make_unique<AlsaMixer>(), sink);
        volume.meOpenMixer();
        if (volume.prMixerErr() != 0) {
            QCOMPARE(sink.messages.size(), 1);
            QCOMPARE(sink.messages[0].text, "Could not open the mixer.");
            return;
        }
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(volume.prSpeakerMaxVolume() >= volume.prSpeakerMinVolume());
        QVERIFY(volume.prMicMaxVolume() >= volume.prMicMinVolume());
    }

    void missingCard()
    {
        AlsaMixer mixer(QStringLiteral("hw:lirra-no-such-card"));
        QVERIFY(mixer.open() != 0);
        QVERIFY(!mixer.speakerBounds());
        QVERIFY(!mixer.micBounds());
        QVERIFY(!mixer.setSpeakerVolume(10));
    }
};

QTEST_GUILESS_MAIN(AlsaMixerTest)
#include "alsa_mixer_test.moc"
