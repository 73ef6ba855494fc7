#include "core/media/volume_slider.h"

#include <QtGlobal>
#include <climits>

namespace lirra {

VolumeSliderRange volumeSliderRange(int minBound, int maxBound)
{
    VolumeSliderRange range;
    range.minimum = maxBound / 2;
    range.maximum = minBound;
    return range;
}

int volumeForSliderValue(int sliderValue)
{
    return int(qBound(qint64(INT_MIN), qint64(sliderValue) * 2, qint64(INT_MAX)));
}

} // namespace lirra
