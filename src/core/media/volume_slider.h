#pragma once
// How a vertical volume slider maps onto a mixer control. The slider's minimum end, at the top,
// carries the loud value: minimum = upper bound / 2, maximum = lower bound; a slider value v sets
// the volume 2 × v. With bounds 0..65535 the slider runs from 32767 at the top to 0 at the
// bottom and sets volumes 65534 down to 0. The steps are 1000 on such a range; a smaller range
// (ALSA controls often run 0..87 or 0..127) gets a step of the same share of its span, at least 1.

namespace lirra {

struct VolumeSliderRange {
    int minimum = 0;
    int maximum = 0;
    int smallChange = 1000;
    int largeChange = 1000;
    friend bool operator==(const VolumeSliderRange &, const VolumeSliderRange &) = default;
};

VolumeSliderRange volumeSliderRange(int minBound, int maxBound);

// The volume a slider value sets.
int volumeForSliderValue(int sliderValue);

// The slider value that shows a volume the mixer holds: the value whose volume is nearest below
// or equal, so showing a volume and then moving nothing writes nothing new.
int sliderValueForVolume(int volume);

} // namespace lirra
