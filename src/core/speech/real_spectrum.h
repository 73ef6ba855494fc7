#pragma once
// The one transform the speech features need: the power spectrum of a real frame. It sits behind
// this port because the core links QtCore alone; the backend (FFTW3) lives with the media
// backends and is chosen by whoever builds the analyser (startup, the tool, tests).

#include <functional>
#include <memory>

namespace lirra {

class RealSpectrum {
public:
    virtual ~RealSpectrum() = default;
    // The frame length the transform was made for (a power of two).
    virtual int frameSize() const = 0;
    // power[k] = |X_k|² for k = 0 … frameSize()/2, where X is the unnormalised discrete Fourier
    // transform of frame (frameSize() values). One object is used by one thread at a time.
    virtual void powerSpectrum(const float *frame, float *power) = 0;
};

// Makes a transform for a frame length; may be called from any thread.
using RealSpectrumFactory = std::function<std::unique_ptr<RealSpectrum>(int frameSize)>;

} // namespace lirra
