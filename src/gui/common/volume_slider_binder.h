#pragma once

#include <QObject>

class QSlider;
class QWidget;

namespace lirra {

class clsVolume;

// The two vertical volume sliders at the right end of a main window's tool bar, "Slider1(0)"
// (master volume, tool tip "系统主音量") and "Slider1(1)" (microphone volume, "麦克风音量"), bound
// to the window's own clsVolume. The loud end of each slider is at its top. A slider's value v
// writes the volume 2 × v; setting a slider up writes no volume.
class VolumeSliderBinder : public QObject {
public:
    // Creates both sliders inside sliderParent (the window places them), disabled until bound.
    VolumeSliderBinder(QWidget *sliderParent, QObject *owner);

    QSlider *speakerSlider() const { return m_speaker; }
    QSlider *micSlider() const { return m_mic; }

    // Opens volume's mixer. When it opens, each slider gets the range of its control (see
    // volumeSliderRange), is enabled, and from then on every value change writes the volume.
    // When it does not, clsVolume has shown its one message and the sliders stay disabled.
    // volume must outlive the sliders' bindings (the window owns both).
    void bind(clsVolume &volume);

private:
    QSlider *m_speaker;
    QSlider *m_mic;
};

} // namespace lirra
