/*
 * Computes mel-frequency cepstral coefficients from 16-bit samples. The constructor precomputes a
 * Hamming window, triangular mel filters with the range of bins each one covers, and an
 * orthonormal DCT-II matrix. feed pre-emphasises samples into m_pending. Whenever a full frame is
 * buffered, analyseFrame windows and zero-pads it, takes the power spectrum and sums the filter
 * energies into log-mel values, which feed projects onto the DCT and appends to m_frames before
 * dropping HopSamples samples. The pending samples, the previous sample and the frames persist
 * across feed calls until reset or takeFrames.
 */
#include "core/speech/mfcc_analyzer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lirra {

namespace {

// The mel scale 2595·log10(1 + f/700) and its inverse.
double hzToMel(double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); }
double melToHz(double mel) { return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0); }

// A real FFT of FftSize points has bins 0 through FftSize/2.
constexpr int BinCount = MfccAnalyzer::FftSize / 2 + 1;

} // namespace

// Spaces MelBands + 2 points evenly in mel from LowestHz to HighestHz, and band b's centre is
// point b + 1. Band 0 therefore lies (high − low)/(MelBands + 1) mel above LowestHz, and the two
// end points are the outer edges of the first and last triangles.
double MfccAnalyzer::bandCentreHz(int band)
{
    const double lowMel = hzToMel(LowestHz);
    const double highMel = hzToMel(HighestHz);
    return melToHz(lowMel + (highMel - lowMel) * (band + 1) / (MelBands + 1));
}

MfccAnalyzer::MfccAnalyzer(const RealSpectrumFactory &spectrum)
    : m_spectrum(spectrum(FftSize))
    , m_window(FrameSamples)
    , m_filters(MelBands, std::vector<float>(BinCount, 0.0f))
    , m_firstBin(MelBands, 0)
    , m_lastBin(MelBands, -1)
    , m_dct(std::size_t(Coefficients) * MelBands)
    , m_fftIn(FftSize, 0.0f)
    , m_power(BinCount, 0.0f)
{
    Q_ASSERT(m_spectrum && m_spectrum->frameSize() == FftSize);
    // Hamming window: 0.08 at both ends and 1 at the middle.
    for (int n = 0; n < FrameSamples; ++n)
        m_window[std::size_t(n)] = float(0.54 - 0.46 * std::cos(2 * std::numbers::pi * n / (FrameSamples - 1)));

    // Triangles on the mel scale between the neighbouring centres, peak 1 at the band's centre.
    for (int b = 0; b < MelBands; ++b) {
        const double left = b == 0 ? LowestHz : bandCentreHz(b - 1);
        const double centre = bandCentreHz(b);
        const double right = b == MelBands - 1 ? HighestHz : bandCentreHz(b + 1);
        auto &weights = m_filters[std::size_t(b)];
        for (int k = 0; k < BinCount; ++k) {
            const double hz = double(k) * SampleRateHz / FftSize;
            double w = 0;
            // The left edge is excluded and the centre included, so a bin exactly on the left edge
            // gets weight 0. A filter that covers no bin keeps m_lastBin at -1, so its energy sum
            // is empty and its log falls to EnergyFloor.
            if (hz > left && hz <= centre)
                w = (hz - left) / (centre - left);
            else if (hz > centre && hz < right)
                w = (right - hz) / (right - centre);
            weights[std::size_t(k)] = float(w);
            if (w > 0) {
                if (m_lastBin[std::size_t(b)] < 0)
                    m_firstBin[std::size_t(b)] = k;
                m_lastBin[std::size_t(b)] = k;
            }
        }
    }

    // Orthonormal DCT-II: c_k = s_k Σ_m x_m cos(π k (m + ½) / M), s_0 = √(1/M), s_k = √(2/M).
    for (int k = 0; k < Coefficients; ++k) {
        // Stored row-major, so coefficient k uses m_dct[k·MelBands .. k·MelBands + MelBands − 1].
        const double scale = std::sqrt((k == 0 ? 1.0 : 2.0) / MelBands);
        for (int m = 0; m < MelBands; ++m)
            m_dct[std::size_t(k * MelBands + m)] =
                scale * std::cos(std::numbers::pi * k * (m + 0.5) / MelBands);
    }
    m_frames.dims = Coefficients;
}

MfccAnalyzer::~MfccAnalyzer() = default;

// Discards any partial frame. The next sample is pre-emphasised against 0.
void MfccAnalyzer::reset()
{
    m_pending.clear();
    m_previousSample = 0;
    m_frames = MfccFrames{};
    m_frames.dims = Coefficients;
}

// Because reset runs after the move, any pending samples are discarded along with the frames.
MfccFrames MfccAnalyzer::takeFrames()
{
    MfccFrames frames = std::move(m_frames);
    reset();
    return frames;
}

// Earlier streaming state is discarded first. The reserve uses frameCountFor, which matches the
// number of frames feed produces from a reset.
MfccFrames MfccAnalyzer::analyse(const qint16 *samples, qsizetype count)
{
    reset();
    m_frames.values.reserve(frameCountFor(count) * Coefficients);
    feed(samples, count);
    return takeFrames();
}

void MfccAnalyzer::feed(const qint16 *samples, qsizetype count)
{
    double logMel[MelBands];
    for (qsizetype i = 0; i < count; ++i) {
        const float x = float(samples[i]) / 32768.0f;
        // y[n] = x[n] − PreEmphasis·x[n−1], with samples scaled to [−1, 1).
        m_pending.push_back(x - float(PreEmphasis) * m_previousSample);
        m_previousSample = x;
        if (m_pending.size() < std::size_t(FrameSamples))
            continue;
        analyseFrame(m_pending.data(), logMel);
        const qsizetype at = m_frames.values.size();
        m_frames.values.resize(at + Coefficients);
        float *out = m_frames.values.data() + at;
        for (int k = 0; k < Coefficients; ++k) {
            double c = 0;
            for (int m = 0; m < MelBands; ++m)
                c += m_dct[std::size_t(k * MelBands + m)] * logMel[m];
            out[k] = float(c);
        }
        // Keeping the last FrameSamples − HopSamples samples makes successive frames overlap.
        m_pending.erase(m_pending.begin(), m_pending.begin() + HopSamples);
    }
}

void MfccAnalyzer::analyseFrame(const float *emphasised, double *logMel)
{
    for (int n = 0; n < FrameSamples; ++n)
        m_fftIn[std::size_t(n)] = emphasised[n] * m_window[std::size_t(n)];
    // The tail after the frame is zeroed on every call, because the FFT input buffer is reused.
    std::fill(m_fftIn.begin() + FrameSamples, m_fftIn.end(), 0.0f);
    m_spectrum->powerSpectrum(m_fftIn.data(), m_power.data());
    for (int b = 0; b < MelBands; ++b) {
        const auto &weights = m_filters[std::size_t(b)];
        double energy = 0;
        for (int k = m_firstBin[std::size_t(b)]; k <= m_lastBin[std::size_t(b)]; ++k)
            energy += double(weights[std::size_t(k)]) * m_power[std::size_t(k)];
        // The floor keeps silent bands from giving log(0).
        logMel[b] = std::log(std::max(energy, EnergyFloor));
    }
}

// Analyses one frame of FrameSamples samples with its own pre-emphasis starting from 0. It shares
// only the FFT buffers, not the streaming state.
QList<double> MfccAnalyzer::logMelEnergies(const qint16 *samples)
{
    std::vector<float> emphasised(FrameSamples);
    float previous = 0;
    for (int n = 0; n < FrameSamples; ++n) {
        const float x = float(samples[n]) / 32768.0f;
        emphasised[std::size_t(n)] = x - float(PreEmphasis) * previous;
        previous = x;
    }
    double logMel[MelBands];
    analyseFrame(emphasised.data(), logMel);
    return QList<double>(logMel, logMel + MelBands);
}

qint64 MfccAnalyzer::frameCountFor(qint64 sampleCount)
{
    // The first frame needs FrameSamples samples, and each further frame needs one more hop. For
    // example, FrameSamples + 2·HopSamples samples give 3 frames, and FrameSamples − 1 samples
    // give 0.
    return sampleCount < FrameSamples ? 0 : (sampleCount - FrameSamples) / HopSamples + 1;
}

qint64 MfccAnalyzer::centreMs(qint64 frame)
{
    // The frame's centre sample converted to milliseconds, truncated.
    return (frame * HopSamples + FrameSamples / 2) * 1000 / SampleRateHz;
}

qint64 MfccAnalyzer::frameAtMs(qint64 timeMs)
{
    const qint64 centreSample = timeMs * SampleRateHz / 1000 - FrameSamples / 2;
    // The inverse of centreMs: adding half a hop rounds to the nearest frame, and times before the
    // first centre give frame 0.
    return std::max<qint64>(0, (centreSample + HopSamples / 2) / HopSamples);
}

// Shifts each dimension to zero mean and unit variance over all frames. The variance is computed
// as E[v²] − mean² and clamped at 0 against rounding. Dimensions with a variance of 1e-12 or less
// are only centred. No frames leaves the data unchanged.
void normaliseCepstra(MfccFrames &frames)
{
    const qsizetype n = frames.count();
    if (n == 0)
        return;
    for (int d = 0; d < frames.dims; ++d) {
        double sum = 0, sumSquares = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const double v = frames.frame(i)[d];
            sum += v;
            sumSquares += v * v;
        }
        const double mean = sum / double(n);
        const double variance = std::max(0.0, sumSquares / double(n) - mean * mean);
        const double scale = variance > 1e-12 ? 1.0 / std::sqrt(variance) : 1.0;
        for (qsizetype i = 0; i < n; ++i) {
            float &v = frames.frame(i)[d];
            v = float((v - mean) * scale);
        }
    }
}

} // namespace lirra
