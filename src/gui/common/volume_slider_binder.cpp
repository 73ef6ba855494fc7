#include "gui/common/volume_slider_binder.h"

#include "core/media/cls_volume.h"
#include "core/media/volume_slider.h"

#include <QSignalBlocker>
#include <QSlider>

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

void setUp(QSlider *slider, const VolumeSliderRange &range)
{
    const QSignalBlocker quiet(slider);
    // QSlider keeps minimum <= maximum; the range's loud end is its larger value, which a vertical
    // slider that is not inverted shows at the top.
    slider->setRange(std::min(range.minimum, range.maximum), std::max(range.minimum, range.maximum));
    slider->setInvertedAppearance(false);
    slider->setSingleStep(range.smallChange);
    slider->setPageStep(range.largeChange);
    slider->setEnabled(true);
}

} // namespace

VolumeSliderBinder::VolumeSliderBinder(QWidget *sliderParent, QObject *owner)
    : QObject(owner),
      m_speaker(newVolumeSlider(sliderParent, QStringLiteral("Slider1(0)"), QStringLiteral("系统主音量"))),
      m_mic(newVolumeSlider(sliderParent, QStringLiteral("Slider1(1)"), QStringLiteral("麦克风音量")))
{
}

void VolumeSliderBinder::bind(clsVolume &volume)
{
    volume.meOpenMixer();
    if (volume.prMixerErr() != 0)
        return;
    setUp(m_speaker, volumeSliderRange(volume.prSpeakerMinVolume(), volume.prSpeakerMaxVolume()));
    setUp(m_mic, volumeSliderRange(volume.prMicMinVolume(), volume.prMicMaxVolume()));
    connect(m_speaker, &QSlider::valueChanged, this,
            [&volume](int v) { volume.setPrSpeakerVolume(volumeForSliderValue(v)); });
    connect(m_mic, &QSlider::valueChanged, this, [&volume](int v) { volume.setPrMicVolume(volumeForSliderValue(v)); });
}

} // namespace lirra
