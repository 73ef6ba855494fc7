#include "gui/common/volume_slider_binder.h"

#include "core/media/cls_volume.h"
#include "core/media/volume_slider.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace lirra {

namespace {

QSlider *newVolumeSlider(QWidget *parent, const QString &objectName, const QString &role)
{
    auto *slider = new QSlider(Qt::Vertical, parent);
    slider->setObjectName(objectName);
    slider->setToolTip(role);
    slider->setAccessibleName(role);
    slider->setEnabled(false);
    return slider;
}

// A control is usable when it has a span to move in and its value can be read: a slider that
// cannot show where its control stands would write a volume the user never chose.
void setUp(QSlider *slider, const VolumeSliderRange &range, std::optional<int> volume)
{
    const QSignalBlocker quiet(slider);
    // QSlider keeps minimum <= maximum; the range's loud end is its larger value, which a vertical
    // slider that is not inverted shows at the top.
    slider->setRange(std::min(range.minimum, range.maximum), std::max(range.minimum, range.maximum));
    slider->setInvertedAppearance(false);
    slider->setSingleStep(range.smallChange);
    slider->setPageStep(range.largeChange);
    const bool usable = range.minimum != range.maximum && volume.has_value();
    if (usable)
        slider->setValue(sliderValueForVolume(*volume));
    slider->setEnabled(usable);
}

void show(QSlider *slider, std::optional<int> volume)
{
    if (!volume || !slider->isEnabled() || slider->isSliderDown())
        return;
    const QSignalBlocker quiet(slider);
    slider->setValue(sliderValueForVolume(*volume));
}

} // namespace

VolumeSliderBinder::VolumeSliderBinder(QWidget *sliderParent, QObject *owner)
    : QObject(owner),
      m_speaker(newVolumeSlider(sliderParent, QStringLiteral("Slider1(0)"), QStringLiteral("系统主音量"))),
      m_mic(newVolumeSlider(sliderParent, QStringLiteral("Slider1(1)"), QStringLiteral("麦克风音量"))),
      m_follow(new QTimer(this))
{
    m_follow->setInterval(FollowIntervalMs);
    connect(m_follow, &QTimer::timeout, this, &VolumeSliderBinder::followMixer);
}

void VolumeSliderBinder::bind(clsVolume &volume)
{
    m_follow->stop();
    disconnect(m_speaker, &QSlider::valueChanged, this, nullptr);
    disconnect(m_mic, &QSlider::valueChanged, this, nullptr);
    m_volume = nullptr;
    volume.meOpenMixer();
    if (volume.prMixerErr() != 0)
        return;
    m_volume = &volume;
    setUp(m_speaker, volumeSliderRange(volume.prSpeakerMinVolume(), volume.prSpeakerMaxVolume()),
          volume.meReadSpeakerVolume());
    setUp(m_mic, volumeSliderRange(volume.prMicMinVolume(), volume.prMicMaxVolume()), volume.meReadMicVolume());
    connect(m_speaker, &QSlider::valueChanged, this, [this, &volume](int v) {
        m_speakerMoved = true;
        volume.setPrSpeakerVolume(volumeForSliderValue(v));
    });
    connect(m_mic, &QSlider::valueChanged, this, [this, &volume](int v) {
        m_micMoved = true;
        volume.setPrMicVolume(volumeForSliderValue(v));
    });
    if (m_speaker->isEnabled() || m_mic->isEnabled())
        m_follow->start();
}

void VolumeSliderBinder::followMixer()
{
    if (!m_volume)
        return;
    if (!std::exchange(m_speakerMoved, false))
        show(m_speaker, m_volume->meReadSpeakerVolume());
    if (!std::exchange(m_micMoved, false))
        show(m_mic, m_volume->meReadMicVolume());
}

} // namespace lirra
