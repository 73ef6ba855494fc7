// The two volume sliders of a main window over a mixer the test sets: their ranges and steps, the
// loud end at the top, the mixer's value shown at the start and followed afterwards, value × 2
// written on a change and nothing written by showing a value, and one message (and disabled
// sliders) when there is no mixer.

#include "core/media/cls_volume.h"
#include "gui/common/volume_slider_binder.h"
#include "support/fakes/fake_mixer.h"
#include "support/recording_message_sink.h"

#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace lirra;
using namespace lirra::test;

namespace {

struct Rig {
    explicit Rig(std::unique_ptr<FakeMixer> fake = std::make_unique<FakeMixer>())
        : mixer(fake.get()), volume(std::move(fake), sink), binder(&window, &window)
    {
        binder.speakerSlider()->setGeometry(0, 0, 20, 200);
        binder.micSlider()->setGeometry(30, 0, 20, 200);
    }
    FakeMixer *mixer;
    RecordingMessageSink sink;
    clsVolume volume;
    QWidget window;
    VolumeSliderBinder binder;
};

} // namespace

class VolumeSliderBinderTest : public QObject {
    Q_OBJECT
private slots:
    void rangesFollowTheMixer_data()
    {
        QTest::addColumn<int>("maxBound");
        QTest::addColumn<int>("sliderMaximum");
        QTest::addColumn<int>("step");
        QTest::newRow("0..65535") << 65535 << 32767 << 1000;
        QTest::newRow("ALSA 0..87") << 87 << 43 << 1;
        QTest::newRow("ALSA 0..127") << 127 << 63 << 2;
    }
    void rangesFollowTheMixer()
    {
        QFETCH(int, maxBound);
        QFETCH(int, sliderMaximum);
        QFETCH(int, step);
        auto fake = std::make_unique<FakeMixer>();
        fake->speaker = FakeMixer::Bounds{0, maxBound};
        fake->mic = FakeMixer::Bounds{0, 0}; // no microphone control
        Rig r(std::move(fake));
        r.binder.bind(r.volume);
        QSlider *speaker = r.binder.speakerSlider();
        QVERIFY(speaker->isEnabled());
        QCOMPARE(speaker->minimum(), 0);
        QCOMPARE(speaker->maximum(), sliderMaximum);
        QCOMPARE(speaker->singleStep(), step);
        QCOMPARE(speaker->pageStep(), step);
        QCOMPARE(r.binder.micSlider()->maximum(), 0);
        QVERIFY(!r.binder.micSlider()->isEnabled()); // nothing to set
        QVERIFY(r.mixer->calls.isEmpty()); // the set-up writes no volume
        QVERIFY(r.sink.messages.isEmpty());
    }

    // Each slider starts where its control stands, so the first notch moves from there.
    void slidersStartAtTheMixersValue_data()
    {
        QTest::addColumn<int>("maxBound");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("sliderValue");
        QTest::addColumn<QString>("afterOneNotchUp");
        QTest::newRow("0..65535 at 70 %") << 65535 << 45875 << 22937 << "speaker 47874";
        QTest::newRow("ALSA 0..87 at 60") << 87 << 60 << 30 << "speaker 62";
        QTest::newRow("ALSA 0..87 at its top") << 87 << 87 << 43 << "";
        QTest::newRow("silent") << 65535 << 0 << 0 << "speaker 2000";
    }
    void slidersStartAtTheMixersValue()
    {
        QFETCH(int, maxBound);
        QFETCH(int, level);
        QFETCH(int, sliderValue);
        QFETCH(QString, afterOneNotchUp);
        auto fake = std::make_unique<FakeMixer>();
        fake->speaker = FakeMixer::Bounds{0, maxBound};
        fake->speakerLevel = level;
        fake->micLevel = 30000;
        Rig r(std::move(fake));
        r.binder.bind(r.volume);
        QSlider *speaker = r.binder.speakerSlider();
        QVERIFY(speaker->isEnabled());
        QCOMPARE(speaker->value(), sliderValue);
        QCOMPARE(r.binder.micSlider()->value(), 15000);
        QVERIFY(r.mixer->calls.isEmpty());
        speaker->triggerAction(QAbstractSlider::SliderSingleStepAdd); // one notch towards loud
        QCOMPARE(r.mixer->calls, afterOneNotchUp.isEmpty() ? QStringList() : QStringList{afterOneNotchUp});
    }

    // A volume changed elsewhere moves the slider without writing; a slider the user holds or has
    // just moved keeps the user's value.
    void slidersFollowTheMixer()
    {
        Rig r;
        r.binder.bind(r.volume);
        QVERIFY(r.binder.followTimer()->isActive());
        QCOMPARE(r.binder.followTimer()->interval(), VolumeSliderBinder::FollowIntervalMs);
        QSlider *speaker = r.binder.speakerSlider();
        QSlider *mic = r.binder.micSlider();

        r.mixer->speakerLevel = 20000;
        r.mixer->micLevel = 801;
        r.binder.followMixer();
        QCOMPARE(speaker->value(), 10000);
        QCOMPARE(mic->value(), 400);
        QVERIFY(r.mixer->calls.isEmpty());

        speaker->setValue(12000); // the user's move, not yet seen by the mixer
        r.mixer->speakerLevel = 20000;
        r.binder.followMixer();
        QCOMPARE(speaker->value(), 12000);
        r.binder.followMixer(); // seen at the next look
        QCOMPARE(speaker->value(), 10000);

        speaker->setSliderDown(true);
        r.mixer->speakerLevel = 30000;
        r.binder.followMixer();
        QCOMPARE(speaker->value(), 10000);
        speaker->setSliderDown(false);
        QCOMPARE(r.mixer->calls, QStringList{QStringLiteral("speaker 24000")});

        // A control that can no longer be read leaves its slider where it is.
        r.mixer->micLevel.reset();
        r.binder.followMixer();
        QCOMPARE(mic->value(), 400);
    }

    // A control whose value cannot be read is not offered: its slider could only guess.
    void unreadableControlIsDisabled()
    {
        auto fake = std::make_unique<FakeMixer>();
        fake->micLevel.reset();
        Rig r(std::move(fake));
        r.binder.bind(r.volume);
        QVERIFY(r.binder.speakerSlider()->isEnabled());
        QVERIFY(!r.binder.micSlider()->isEnabled());
    }

    // A press at the top of the master slider turns it to its loud end: twice its maximum.
    void topOfTheMasterSliderIsLoudest()
    {
        Rig r;
        r.binder.bind(r.volume);
        r.window.show();
        QSlider *speaker = r.binder.speakerSlider();
        QCOMPARE(speaker->objectName(), QStringLiteral("Slider1(0)"));
        QCOMPARE(speaker->toolTip(), QStringLiteral("系统主音量"));
        // The button that moves a slider straight to the point pressed.
        QVERIFY(speaker->style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons) & Qt::MiddleButton);
        QTest::mouseClick(speaker, Qt::MiddleButton, {}, QPoint(speaker->width() / 2, 1));
        QCOMPARE(r.mixer->calls, QStringList{QStringLiteral("speaker 65534")});
        QCOMPARE(r.volume.prSpeakerVolume(), 65534);

        QSlider *mic = r.binder.micSlider();
        QCOMPARE(mic->objectName(), QStringLiteral("Slider1(1)"));
        QCOMPARE(mic->toolTip(), QStringLiteral("麦克风音量"));
        mic->setValue(7);
        QCOMPARE(r.mixer->calls, (QStringList{QStringLiteral("speaker 65534"), QStringLiteral("mic 14")}));
    }

    void withoutAMixerOneMessageAndNoWrites()
    {
        auto fake = std::make_unique<FakeMixer>();
        fake->openResult = 1;
        Rig r(std::move(fake));
        r.binder.bind(r.volume);
        QCOMPARE(r.sink.messages.size(), 1);
        QCOMPARE(r.sink.messages[0].text, QStringLiteral("Could not open the mixer."));
        QVERIFY(!r.binder.speakerSlider()->isEnabled());
        QVERIFY(!r.binder.micSlider()->isEnabled());
        r.binder.speakerSlider()->setValue(5);
        QVERIFY(r.mixer->calls.isEmpty());
        QVERIFY(!r.binder.followTimer()->isActive());
    }
};

QTEST_MAIN(VolumeSliderBinderTest)
#include "volume_slider_binder_test.moc"
