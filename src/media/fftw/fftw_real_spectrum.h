#pragma once
// The power spectrum through FFTW3 (single precision). Plans are made under one lock, because
// FFTW's planner is not thread-safe; executing a plan on this object's own buffers is.

#include "core/speech/real_spectrum.h"

namespace lirra::media {

// Makes FftwRealSpectrum objects; frame sizes must be powers of two.
RealSpectrumFactory fftwSpectrumFactory();

} // namespace lirra::media
