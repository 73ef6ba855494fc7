#pragma once

#include <QObject>

class QSlider;
class QTimer;
class QWidget;

namespace lirra {

class clsVolume;

// The two vertical volume sliders at the right end of a main window's tool bar, "Slider1(0)"
// (master volume, tool tip "系统主音量") and "Slider1(1)" (microphone volume, "麦克风音量"), bound
// to the window's own clsVolume. The loud end of each slider is at its top. A slider's value v
// writes the volume 2 × v. A slider always shows what its control holds: it starts there and
// follows changes made elsewhere (volume keys, another program); showing a value writes nothing.
class VolumeSliderBinder : public QObject {
public:
    // How often the sliders look at the mixer for changes made elsewhere.
    static constexpr int FollowIntervalMs = 500;

    // Creates both sliders inside sliderParent (the window places them), disabled until bound.
    VolumeSliderBinder(QWidget *sliderParent, QObject *owner);

    QSlider *speakerSlider() const { return m_speaker; }
    QSlider *micSlider() const { return m_mic; }
    QTimer *followTimer() const { return m_follow; }

    // Opens volume's mixer. Each slider whose control exists (with a range and a value that can
    // be read) gets the range of its control (see volumeSliderRange), starts at the control's
    // value and is enabled; from then on every move by the user writes the volume. A slider
    // without its control, and both when the mixer does not open (clsVolume has shown its one
    // message), stay disabled. volume must outlive the sliders' bindings (the window owns both).
    void bind(clsVolume &volume);

    // Moves each enabled slider to what its control holds now, unless the user holds the slider
    // or moved it since the last look. Runs every FollowIntervalMs once bound.
    void followMixer();

private:
    QSlider *m_speaker;
    QSlider *m_mic;
    QTimer *m_follow;
    clsVolume *m_volume = nullptr;
    // A slider the user moved since the last look: the mixer may not show the new value yet.
    bool m_speakerMoved = false;
    bool m_micMoved = false;
};

} // namespace lirra
