/*
 * This file measures the level of each 10-ms frame of a mapped WAV and then finds pauses among
 * those levels. findSilences reads the samples through SampleSource, keeps one float per frame,
 * and releases the mapped pages as it goes. findSilencesInLevels works on levels alone. It sets a
 * threshold from the 10th-percentile level, merges short loud blips into the quiet around them,
 * and reports the quiet runs that last at least minGapMs, along with the points where speech
 * starts.
 */
#include "core/media/silence_finder.h"
#include "core/media/silence_levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lirra {

namespace {

constexpr int FrameMs = 10;
constexpr double SilentLevelDb = -120.0; // the level of digital silence
constexpr qint64 ReleaseEverySamples = qint64(4) << 20; // 8 MB of 16-bit values between releases

// The samples of the view as values of the sound: 16-bit values as they are, 8-bit bytes (two in
// each 16-bit value of the view, the low byte first) centred and scaled to 16 bits.
class SampleSource {
public:
    SampleSource(const WavSampleView &view, int bits) : m_view(view), m_eightBit(bits == 8) {}
    qint64 count() const { return m_eightBit ? 2 * m_view.sampleCount() : m_view.sampleCount(); }
    int at(qint64 index) const
    {
        if (!m_eightBit)
            return m_view.sampleAt(index);
        // For 8-bit audio, each 16-bit view value holds two bytes. Index 5 reads view value 2, and
        // because the index is odd it takes the high byte. A byte of 200 becomes (200 − 128) × 256
        // = 18432, and 128 becomes 0.
        const auto pair = quint16(m_view.sampleAt(index / 2));
        const int byte = (index & 1) ? (pair >> 8) : (pair & 0xff);
        return (byte - 128) * 256;
    }
    // Index in the view's own 16-bit values, for releasing pages.
    qint64 viewIndex(qint64 index) const { return m_eightBit ? index / 2 : index; }

private:
    const WavSampleView &m_view;
    bool m_eightBit;
};

double levelDb(double sumOfSquares, qint64 samples)
{
    if (samples <= 0 || sumOfSquares <= 0)
        return SilentLevelDb;
    // The RMS is normalised to full scale. An RMS of 3276.8 gives 0.1, which is −20 dB. The max
    // with −120 keeps very quiet frames from going lower than digital silence.
    const double rms = std::sqrt(sumOfSquares / double(samples)) / 32768.0;
    return std::max(SilentLevelDb, 20.0 * std::log10(rms));
}

} // namespace

SilenceReport findSilences(const WavSampleView &view, const SilenceOptions &options)
{
    SilenceReport report;
    if (!view.isOpen()) {
        report.error = QStringLiteral("no sound is open");
        return report;
    }
    // parse yields nullopt for a header that is not canonical. That case, and a header with an
    // invalid format, ends the analysis before any sample is read.
    if (!view.header() || !view.header()->format.isValid()) {
        report.error = QStringLiteral("the sound has no PCM WAV header that can be read");
        return report;
    }
    const PcmFormat format = view.header()->format;
    const SampleSource source(view, format.bitsPerSample);
    const int channels = format.channels;
    // A trailing partial sample frame (values that do not fill every channel) is dropped.
    const qint64 frameCount = source.count() / channels; // sample frames of the sound
    // At 44100 Hz this is 441 sample frames per level. The max with 1 keeps rates below 100 Hz
    // from making a step of zero.
    const qint64 perFrame = std::max<qint64>(1, qint64(format.sampleRateHz) * FrameMs / 1000);

    // Level of each 10-ms frame: the loudest channel's RMS.
    std::vector<float> levels;
    // The reservation is the ceiling of frameCount / perFrame, which is exactly the number of loop
    // passes. The last frame may be partial.
    levels.reserve(size_t((frameCount + perFrame - 1) / perFrame));
    qint64 sinceRelease = 0;
    for (qint64 first = 0; first < frameCount; first += perFrame) {
        const qint64 last = std::min(frameCount, first + perFrame);
        double loudest = 0;
        for (int c = 0; c < channels; ++c) {
            // The sum is kept per channel in 64 bits. A 16-bit square is at most 2^30, so a
            // frame's sum cannot overflow.
            qint64 sum = 0;
            for (qint64 f = first; f < last; ++f) {
                const qint64 v = source.at(f * channels + c);
                sum += v * v;
            }
            // The frame takes the sum of the loudest channel, so a sound on one side alone is not
            // averaged away.
            loudest = std::max(loudest, double(sum));
        }
        levels.push_back(float(levelDb(loudest, last - first)));
        sinceRelease += (last - first) * channels;
        // The count is of values read. Releasing the pages after about 4M values keeps the
        // resident part of a long mapping bounded.
        if (sinceRelease >= ReleaseEverySamples) {
            view.releasePages();
            sinceRelease = 0;
        }
    }
    // This drops the pages of the last stretch, which is shorter than a release interval.
    view.releasePages();
    return findSilencesInLevels(levels, perFrame, format.sampleRateHz, frameCount, options);
}

double levelOfSamplesDb(double sumOfSquares, qint64 samples)
{
    return levelDb(sumOfSquares, samples);
}

SilenceReport findSilencesInLevels(const std::vector<float> &levels, qint64 perFrame, int sampleRateHz,
                                   qint64 frameCount, const SilenceOptions &options)
{
    SilenceReport report;
    // lengthMs rounds down and needs a nonzero rate; the lambda below converts sample-frame
    // offsets the same way. With 441 per level at 44100 Hz, level 50 starts at 22050 × 1000 /
    // 44100 = 500 ms.
    report.lengthMs = frameCount * 1000 / sampleRateHz;
    const auto msOfSampleFrame = [&](qint64 sampleFrame) { return sampleFrame * 1000 / sampleRateHz; };
    if (levels.empty()) {
        report.noiseFloorDb = SilentLevelDb;
        report.thresholdDb = options.minThresholdDb;
        return report;
    }
    std::vector<float> sorted = levels;
    // nth_element puts at index size/10 the value a full sort would put there. With 25 levels that
    // is the third quietest.
    const size_t tenth = sorted.size() / 10;
    std::nth_element(sorted.begin(), sorted.begin() + qsizetype(tenth), sorted.end());
    report.noiseFloorDb = sorted[tenth];
    // For example, a floor of −75 plus the 10 dB margin is −65, which clamps up to −60. A floor of
    // −35 gives −25, which clamps down to −30.
    report.thresholdDb =
        std::clamp(report.noiseFloorDb + options.marginDb, options.minThresholdDb, options.maxThresholdDb);

    // Quiet frames; a short loud run between quiet ones is quiet too.
    const qint64 n = qint64(levels.size());
    std::vector<bool> quiet(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        quiet[size_t(i)] = levels[size_t(i)] < report.thresholdDb;
    // With the defaults, 30 / 10 = 3. A loud run of one or two frames that has quiet on both sides
    // turns quiet. Loud runs at the very start or end are kept.
    const qint64 shortestSpeechFrames = options.shortestSpeechMs / FrameMs;
    for (qint64 i = 0; i < n;) {
        if (quiet[size_t(i)]) {
            ++i;
            continue;
        }
        qint64 j = i;
        while (j < n && !quiet[size_t(j)])
            ++j;
        if (i > 0 && j < n && j - i < shortestSpeechFrames)
            std::fill(quiet.begin() + i, quiet.begin() + j, true);
        i = j;
    }

    // Runs of quiet frames long enough to be a pause.
    for (qint64 i = 0; i < n;) {
        if (!quiet[size_t(i)]) {
            // When the sound opens with speech, 0 is recorded once. Later speech starts come from
            // the ends of gaps.
            if (i == 0)
                report.speechStartsMs.append(0);
            qint64 j = i;
            while (j < n && !quiet[size_t(j)])
                ++j;
            i = j;
            continue;
        }
        qint64 j = i;
        while (j < n && quiet[size_t(j)])
            ++j;
        const qint64 startMs = msOfSampleFrame(i * perFrame);
        // A gap that runs to the last frame ends at lengthMs and adds no speech start, because
        // nothing follows it.
        const qint64 endMs = j < n ? msOfSampleFrame(j * perFrame) : report.lengthMs;
        if (endMs - startMs >= options.minGapMs) {
            report.gaps.append({startMs, endMs});
            if (j < n)
                report.speechStartsMs.append(endMs);
        } else if (i == 0 && j < n) {
            report.speechStartsMs.append(0); // a pause too short to count: speech from the start
        }
        i = j;
    }
    return report;
}

} // namespace lirra
