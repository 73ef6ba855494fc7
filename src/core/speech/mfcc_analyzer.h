#pragma once
// Mel-frequency cepstral coefficients of 16-bit mono PCM at the analysis rate. Each frame:
// pre-emphasis (carried across frames), a Hamming window, the power spectrum of the frame padded
// with zeros to FftSize, a bank of MelBands triangular filters between LowestHz and HighestHz (the
// HTK mel scale), the natural log of each band's energy (floored at EnergyFloor so silence stays
// finite) and an orthonormal DCT-II of the log energies, of which the first Coefficients are kept.
//
// Frame i covers the samples [i·HopSamples, i·HopSamples + FrameSamples): a sound of n samples has
// (n − FrameSamples) / HopSamples + 1 frames (none when shorter than one frame). Frame i stands for
// the time centreMs(i).

#include "core/speech/mfcc_frames.h"
#include "core/speech/real_spectrum.h"

#include <QList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace lirra {

class MfccAnalyzer {
public:
    static constexpr int SampleRateHz = 16000;
    static constexpr int FrameSamples = 400; // 25 ms
    static constexpr int HopSamples = 160;   // 10 ms
    static constexpr int HopMs = HopSamples * 1000 / SampleRateHz;
    static constexpr int FftSize = 512;
    static constexpr int MelBands = 26;
    static constexpr int Coefficients = 13;
    static constexpr double LowestHz = 60.0;
    static constexpr double HighestHz = 7600.0;
    static constexpr double PreEmphasis = 0.97;
    static constexpr double EnergyFloor = 1e-2; // |X|² of a frame whose samples are ±1 at most

    explicit MfccAnalyzer(const RealSpectrumFactory &spectrum);
    ~MfccAnalyzer();
    MfccAnalyzer(const MfccAnalyzer &) = delete;
    MfccAnalyzer &operator=(const MfccAnalyzer &) = delete;

    // Feeds the next samples of one sound; whole frames are appended to frames() as they fill up.
    void feed(const qint16 *samples, qsizetype count);
    const MfccFrames &frames() const { return m_frames; }
    // Hands the frames over and starts a new sound.
    MfccFrames takeFrames();
    void reset();

    // All frames of one sound at once.
    MfccFrames analyse(const qint16 *samples, qsizetype count);

    // The log mel energies of the frame starting at samples (FrameSamples values, pre-emphasis
    // starting from zero): the step before the DCT, for tests and diagnostics.
    QList<double> logMelEnergies(const qint16 *samples);
    // The centre frequency of mel band b.
    static double bandCentreHz(int band);

    static qint64 frameCountFor(qint64 sampleCount);
    static qint64 centreMs(qint64 frame);
    // The frame whose centre is nearest timeMs (clamped at 0).
    static qint64 frameAtMs(qint64 timeMs);

private:
    void analyseFrame(const float *emphasised, double *logMel);

    std::unique_ptr<RealSpectrum> m_spectrum;
    std::vector<float> m_window;              // Hamming, FrameSamples values
    std::vector<std::vector<float>> m_filters; // per band: weights over the bins 0 … FftSize/2
    std::vector<int> m_firstBin, m_lastBin;    // of each band's non-zero weights
    std::vector<double> m_dct;                 // Coefficients × MelBands
    std::vector<float> m_pending;              // emphasised samples not yet in a whole frame
    std::vector<float> m_fftIn, m_power;
    float m_previousSample = 0;
    MfccFrames m_frames;
};

// Makes every coefficient of the frames have mean 0 and variance 1 over the sound (a coefficient
// that does not vary keeps variance 0), so that a recording and a synthetic voice, or two
// microphones, compare by the shape of their spectra and not by their loudness or colouring.
void normaliseCepstra(MfccFrames &frames);

} // namespace lirra
