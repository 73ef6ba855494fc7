// The ALSA mixer as this machine has it, judged from outside the mixer code: with a sound card
// or a sound server it opens and reports sane bounds; without either it fails, the volume class
// shows its one message and every bound stays 0. A card that does not exist never opens.

#include "core/media/cls_volume.h"
#include "media/alsa/alsa_mixer.h"
#include "support/recording_message_sink.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// A kernel sound card, or a PulseAudio / PipeWire server that ALSA's "default" card goes to.
bool machineHasSound()
{
    if (!QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("controlC*")}, QDir::System).isEmpty())
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty()
           && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native"))
               || QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")));
}

} // namespace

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
        if (!machineHasSound()) {
            QVERIFY(volume.prMixerErr() != 0);
            QCOMPARE(sink.messages.size(), 1);
            QCOMPARE(sink.messages[0].text, "Could not open the mixer.");
            QCOMPARE(volume.prSpeakerMinVolume(), 0);
            QCOMPARE(volume.prSpeakerMaxVolume(), 0);
            QCOMPARE(volume.prMicMinVolume(), 0);
            QCOMPARE(volume.prMicMaxVolume(), 0);
            return;
        }
        QCOMPARE(volume.prMixerErr(), 0);
        QVERIFY(sink.messages.isEmpty());
        QVERIFY(volume.prSpeakerMaxVolume() > volume.prSpeakerMinVolume());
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
