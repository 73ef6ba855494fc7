#include "core/media/volume_slider.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>

namespace lirra {

VolumeSliderRange volumeSliderRange(int minBound, int maxBound)
{
    VolumeSliderRange range;
    range.minimum = maxBound / 2;
    range.maximum = minBound;
    // The usual range 0..65535 gives a span of 32767 slider values and steps of 1000.
    constexpr qint64 UsualSpan = 32767;
    constexpr qint64 UsualStep = 1000;
    const qint64 span = qAbs(qint64(range.minimum) - qint64(range.maximum));
    if (span < UsualSpan) {
        const int step = int(std::max<qint64>(1, (span * UsualStep + UsualSpan / 2) / UsualSpan));
        range.smallChange = step;
        range.largeChange = step;
    }
    return range;
}

int sliderValueForVolume(int volume)
{
    // Rounds toward minus infinity, also for the negative bounds some controls have.
    return int((qint64(volume) - (volume < 0 ? 1 : 0)) / 2);
}

int volumeForSliderValue(int sliderValue)
{
    return int(qBound(qint64(INT_MIN), qint64(sliderValue) * 2, qint64(INT_MAX)));
}

} // namespace lirra
