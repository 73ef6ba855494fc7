// The volume class over a fake mixer, and the slider arithmetic.

#include "core/media/cls_volume.h"
#include "core/media/volume_slider.h"
#include "support/fakes/fake_mixer.h"
#include "support/recording_message_sink.h"

#include <QTest>

using namespace lirra;
using namespace lirra::test;

// Drives clsVolume through a FakeMixer that records each volume it is asked to set, and checks the
// pure arithmetic that maps mixer bounds to a slider.
class ClsVolumeTest : public QObject {
    Q_OBJECT
private slots:
    void noMixerShowsTheMessageOnce()
    {
        auto mixer = std::make_unique<FakeMixer>();
        // The fake's open reports -2, and that same value must come back from prMixerErr, while
        // meOpenMixer itself returns 0.
        mixer->openResult = -2;
        FakeMixer *fake = mixer.get();
        RecordingMessageSink sink;
        clsVolume volume(std::move(mixer), sink);
        QCOMPARE(volume.meOpenMixer(), 0);
        QCOMPARE(volume.prMixerErr(), -2);
        // The failure gives exactly one message, in English, with an error icon.
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages[0].text, "Could not open the mixer.");
        QCOMPARE(sink.messages[0].title, "Volume Control");
        QCOMPARE(sink.messages[0].icon, MessageIcon::Error);
        // With no mixer open, both maximum bounds read as 0.
        QCOMPARE(volume.prSpeakerMaxVolume(), 0);
        QCOMPARE(volume.prMicMaxVolume(), 0);
        // Moving a slider still writes the value, to no effect.
        volume.setPrSpeakerVolume(1000);
        QCOMPARE(volume.prSpeakerVolume(), 1000);
        // The value is stored but no call reaches the mixer.
        QVERIFY(fake->calls.isEmpty());
    }

    void boundsAndVolumes()
    {
        auto mixer = std::make_unique<FakeMixer>();
        // The speaker's range is 0 to 87, and resetting the microphone bounds makes the fake offer
        // no microphone control.
        mixer->speaker = Mixer::Bounds{0, 87};
        mixer->mic.reset();
        FakeMixer *fake = mixer.get();
        RecordingMessageSink sink;
        clsVolume volume(std::move(mixer), sink);
        // Read before any set call, the volume is 0 whatever the fake mixer holds.
        QCOMPARE(volume.prSpeakerVolume(), 0); // before anything is set, whatever the mixer holds
        volume.meOpenMixer();
        QVERIFY(sink.messages.isEmpty());
        QCOMPARE(volume.prMixerErr(), 0);
        QCOMPARE(volume.prSpeakerMaxVolume(), 87);
        QCOMPARE(volume.prSpeakerMinVolume(), 0);
        QCOMPARE(volume.prMicMaxVolume(), 0); // no microphone control
        QCOMPARE(volume.prMicMinVolume(), 0);
        volume.setPrSpeakerVolume(86);
        volume.setPrMicVolume(40); // refused by the mixer, still stored
        QCOMPARE(volume.prSpeakerVolume(), 86);
        QCOMPARE(volume.prMicVolume(), 40);
        // Both set calls reach the mixer in order, including the microphone call it refuses.
        QCOMPARE(fake->calls, (QStringList{"speaker 86", "mic 40"}));
    }

    void sliderArithmetic_data()
    {
        // The slider's minimum is half the top bound, rounded down, and its maximum is the lower
        // bound. A slider value maps back to twice itself. For 0..87 that gives a minimum of 43,
        // and 43 maps to 86, so an odd top bound loses one. The last two fields both equal the
        // step column.
        QTest::addColumn<int>("minBound");
        QTest::addColumn<int>("maxBound");
        QTest::addColumn<int>("sliderMinimum");
        QTest::addColumn<int>("topVolume");
        QTest::addColumn<int>("step");
        QTest::newRow("0..65535") << 0 << 65535 << 32767 << 65534 << 1000;
        QTest::newRow("0..87, odd") << 0 << 87 << 43 << 86 << 1;
        QTest::newRow("0..65536") << 0 << 65536 << 32768 << 65536 << 1000;
        QTest::newRow("0..2000000") << 0 << 2000000 << 1000000 << 2000000 << 1000;
        QTest::newRow("0..4000") << 0 << 4000 << 2000 << 4000 << 61;
        // With both bounds 0 every value is 0 and the step is 1.
        QTest::newRow("missing control") << 0 << 0 << 0 << 0 << 1;
    }
    void sliderArithmetic()
    {
        QFETCH(int, minBound);
        QFETCH(int, maxBound);
        QFETCH(int, sliderMinimum);
        QFETCH(int, topVolume);
        QFETCH(int, step);
        const VolumeSliderRange range = volumeSliderRange(minBound, maxBound);
        QCOMPARE(range, (VolumeSliderRange{sliderMinimum, minBound, step, step}));
        QCOMPARE(volumeForSliderValue(range.minimum), topVolume);
        QCOMPARE(volumeForSliderValue(range.maximum), 2 * minBound);
    }
};

QTEST_GUILESS_MAIN(ClsVolumeTest)
#include "cls_volume_test.moc"
