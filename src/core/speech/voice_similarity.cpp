/*
 * Scores how closely a learner's take matches a sentence's sound. Each sound is trimmed to the
 * span whose 10-ms levels come near its peak and turned into spectral-shape-and-change features
 * from normalised MFCCs. The take is then warped onto the sentence and onto the sentence played
 * backwards. The forward mean cost over the backward one gives a ratio, which RatioPoints maps to
 * a similarity. The forward path's costs per take frame, smoothed, give the weak stretches in
 * milliseconds of the whole take, and speed is the take span's length over the sentence span's.
 */
#include "core/speech/voice_similarity.h"

#include "core/speech/mfcc_analyzer.h"
#include "core/speech/dynamic_time_warping.h"

#include <algorithm>
#include <cmath>

namespace lirra {

namespace {

constexpr qsizetype HopSamples = MfccAnalyzer::HopSamples;
constexpr qint64 HopMs = MfccAnalyzer::HopMs;
// 400 × 1000 / 16000 = 25 ms.
constexpr qint64 FrameMs = qint64(MfccAnalyzer::FrameSamples) * 1000 / MfccAnalyzer::SampleRateHz;
// Speech starts softly: the span keeps this much before its first loud frame and after its last.
constexpr qsizetype MarginSamples = MfccAnalyzer::SampleRateHz * 30 / 1000;

qint64 samplesToMs(qsizetype samples)
{
    return qint64(samples) * 1000 / MfccAnalyzer::SampleRateHz;
}

// The mean distance of the warping's steps at each frame of the first sound.
QList<double> costPerFirstFrame(const DtwResult &warping)
{
    if (warping.path.isEmpty())
        return {};
    // The frame count comes from the last step's first-sound frame; a frame no step touches keeps
    // 0, since it is divided by at least 1.
    const qsizetype frames = warping.path.constLast().a + 1;
    QList<double> sums(frames, 0.0);
    QList<int> counts(frames, 0);
    for (qsizetype i = 0; i < warping.path.size(); ++i) {
        sums[warping.path[i].a] += warping.stepCosts[i];
        ++counts[warping.path[i].a];
    }
    for (qsizetype i = 0; i < frames; ++i)
        sums[i] /= std::max(1, counts[i]);
    return sums;
}

// A centred window, so an even width acts as the next odd one: width 4 averages 5 values. It
// shrinks at the edges, so with width 5, index 0 averages values 0 … 2.
QList<double> movingAverage(const QList<double> &values, qsizetype width)
{
    QList<double> out(values.size(), 0.0);
    const qsizetype half = width / 2;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qsizetype from = std::max<qsizetype>(0, i - half);
        const qsizetype to = std::min(values.size(), i + half + 1);
        double sum = 0;
        for (qsizetype j = from; j < to; ++j)
            sum += values[j];
        out[i] = sum / double(to - from);
    }
    return out;
}

struct WeakRun {
    qsizetype first = 0;
    qsizetype last = 0; // exclusive
    double excess = 0;  // how far above the threshold, summed over its frames
};

QList<TimeStretchMs> weakStretchesOf(const DtwResult &warping, double meanCost, qsizetype takeOffset,
                                     qsizetype takeCount, const SimilarityOptions &options)
{
    const QList<double> smoothed =
        movingAverage(costPerFirstFrame(warping), std::max<qint64>(1, options.smoothingMs / HopMs));
    // A run must rise above both the scaled mean cost and the floor.
    const double threshold = std::max(options.weakRatio * meanCost, options.weakFloor);
    const qsizetype shortestFrames = std::max<qint64>(1, options.shortestWeakMs / HopMs);
    QList<WeakRun> runs;
    for (qsizetype i = 0; i < smoothed.size();) {
        if (smoothed[i] <= threshold) {
            ++i;
            continue;
        }
        WeakRun run{i, i, 0};
        while (run.last < smoothed.size() && smoothed[run.last] > threshold)
            run.excess += smoothed[run.last++] - threshold;
        if (run.last - run.first >= shortestFrames)
            runs << run;
        i = run.last;
    }
    // Keeps the runs furthest above the threshold; the stable sort lets an earlier run win a tie.
    // They are then put back in time order.
    std::stable_sort(runs.begin(), runs.end(), [](const WeakRun &x, const WeakRun &y) { return x.excess > y.excess; });
    if (runs.size() > SimilarityOptions::MaxWeakStretches)
        runs.resize(SimilarityOptions::MaxWeakStretches);
    std::sort(runs.begin(), runs.end(), [](const WeakRun &x, const WeakRun &y) { return x.first < y.first; });

    const qint64 offsetMs = samplesToMs(takeOffset);
    const qint64 takeMs = samplesToMs(takeCount);
    QList<TimeStretchMs> stretches;
    for (const WeakRun &run : runs) {
        // Feature frame i starts i hops after the span start. With a span starting at sample 480
        // (30 ms) and a run over frames 10 … 15, this gives 130 ms to 30 + 140 + 25 = 195 ms, and
        // the end never passes the take's length.
        const qint64 startMs = offsetMs + qint64(run.first) * HopMs;
        const qint64 endMs = std::min(takeMs, offsetMs + qint64(run.last - 1) * HopMs + FrameMs);
        stretches << TimeStretchMs{startMs, endMs};
    }
    return stretches;
}

// The frames' spectral shape (coefficients 1–8 of normalised cepstra: the level c0 and the fine
// detail, which differs most between voices, left out) and its change: the difference of the
// frames two before and two after, halved.
MfccFrames speechFeatures(MfccFrames cepstra)
{
    constexpr int FirstCoefficient = 1;
    constexpr int Shape = 8;
    constexpr qsizetype DeltaReach = 2;
    normaliseCepstra(cepstra);
    MfccFrames features;
    features.dims = 2 * Shape;
    const qsizetype count = cepstra.count();
    features.values.reserve(count * features.dims);
    for (qsizetype i = 0; i < count; ++i) {
        const float *frame = cepstra.frame(i);
        // The neighbours are clamped at the edges, so the first frame's change uses frame 0 as the
        // one before.
        const float *before = cepstra.frame(std::max<qsizetype>(0, i - DeltaReach));
        const float *after = cepstra.frame(std::min(count - 1, i + DeltaReach));
        for (int c = FirstCoefficient; c < FirstCoefficient + Shape; ++c)
            features.values << frame[c];
        for (int c = FirstCoefficient; c < FirstCoefficient + Shape; ++c)
            features.values << (after[c] - before[c]) / 2;
    }
    return features;
}

// Same frames in the opposite order, each frame's values unchanged. Warping onto it gives a cost
// for the same sound with its order lost, the baseline of the ratio.
MfccFrames reversed(const MfccFrames &frames)
{
    MfccFrames out;
    out.dims = frames.dims;
    out.values.reserve(frames.values.size());
    for (qsizetype i = frames.count() - 1; i >= 0; --i)
        out.values.append(QList<float>(frames.frame(i), frames.frame(i) + frames.dims));
    return out;
}

} // namespace

int similarityFromRatio(double ratio)
{
    const auto &points = SimilarityOptions::RatioPoints;
    if (ratio <= points[0].ratio)
        return points[0].similarity;
    for (std::size_t i = 1; i < std::size(points); ++i) {
        if (ratio <= points[i].ratio) {
            const double share = (ratio - points[i - 1].ratio) / (points[i].ratio - points[i - 1].ratio);
            return int(std::lround(points[i - 1].similarity + share * (points[i].similarity - points[i - 1].similarity)));
        }
    }
    return points[std::size(points) - 1].similarity;
}

SpeechSpan findSpeechSpan(const qint16 *samples, qsizetype count, const SimilarityOptions &options)
{
    // Only whole 160-sample blocks get a level, and the rest of the sound is dropped from this
    // measure.
    const qsizetype frames = count / HopSamples;
    QList<double> levelsDb(frames, 0.0);
    double peakDb = -200;
    for (qsizetype f = 0; f < frames; ++f) {
        double power = 0;
        for (qsizetype i = 0; i < HopSamples; ++i) {
            const double x = samples[f * HopSamples + i] / 32768.0;
            power += x * x;
        }
        // dBFS of the block's mean power; the 1e-20 keeps silence finite at -200 dB.
        levelsDb[f] = 10.0 * std::log10(power / double(HopSamples) + 1e-20);
        peakDb = std::max(peakDb, levelsDb[f]);
    }
    if (peakDb < options.speechFloorDbfs)
        return {};
    // A peak of -10 dBFS with speechBelowPeakDb 30 gives -40, unless the floor is higher.
    const double thresholdDb = std::max(peakDb - options.speechBelowPeakDb, options.speechFloorDbfs);
    qsizetype first = 0;
    // Since the peak is at least the floor, the peak frame meets the threshold whenever
    // speechBelowPeakDb is not negative, and both scans stop at or before it.
    while (levelsDb[first] < thresholdDb)
        ++first;
    qsizetype last = frames;
    while (levelsDb[last - 1] < thresholdDb)
        --last;
    double sum = 0, squares = 0;
    for (qsizetype f = first; f < last; ++f) {
        sum += levelsDb[f];
        squares += levelsDb[f] * levelsDb[f];
    }
    const double mean = sum / double(last - first);
    // The standard deviation of the levels inside the span, from the mean square minus the squared
    // mean, clamped at 0 against rounding. A flat level means steady noise or a tone, not speech.
    if (std::sqrt(std::max(0.0, squares / double(last - first) - mean * mean)) < options.speechLevelSpreadDb)
        return {};
    // First frame 5 and last frame 50 give samples 800 − 480 = 320 to 8000 + 480 = 8480, within
    // the sound.
    SpeechSpan span{std::max<qsizetype>(0, first * HopSamples - MarginSamples),
                    std::min(count, last * HopSamples + MarginSamples)};
    if (samplesToMs(span.last - span.first) < options.shortestSpeechMs)
        return {};
    return span;
}

VoiceSimilarity compareVoices(const qint16 *take, qsizetype takeCount, const qint16 *sentence,
                              qsizetype sentenceCount, const RealSpectrumFactory &spectrum,
                              const SimilarityOptions &options)
{
    VoiceSimilarity result;
    const SpeechSpan takeSpan = findSpeechSpan(take, takeCount, options);
    const SpeechSpan sentenceSpan = findSpeechSpan(sentence, sentenceCount, options);
    // An empty span, first equal to last, is how findSpeechSpan reports no speech.
    if (takeSpan.first == takeSpan.last) {
        result.problem = SimilarityProblem::SilentTake;
        return result;
    }
    if (sentenceSpan.first == sentenceSpan.last) {
        result.problem = SimilarityProblem::SilentSentence;
        return result;
    }
    const qsizetype takeLength = takeSpan.last - takeSpan.first;
    const qsizetype sentenceLength = sentenceSpan.last - sentenceSpan.first;
    MfccAnalyzer analyzer(spectrum);
    // Only the trimmed span is analysed, starting at its first sample.
    const MfccFrames takeFrames = speechFeatures(analyzer.analyse(take + takeSpan.first, takeLength));
    const MfccFrames sentenceFrames = speechFeatures(analyzer.analyse(sentence + sentenceSpan.first, sentenceLength));
    const DtwResult onto = warpFrames(takeFrames, sentenceFrames);
    const DtwResult backwards = warpFrames(takeFrames, reversed(sentenceFrames));
    if (onto.path.isEmpty() || backwards.path.isEmpty() || backwards.totalCost <= 0) {
        // Only a sound shorter than one frame has no path, and trimming never leaves one.
        result.problem = SimilarityProblem::SilentTake;
        return result;
    }
    result.meanCost = onto.totalCost / double(onto.path.size());
    // Below 1 when the forward order fits better than the reversed one.
    result.ratio = result.meanCost / (backwards.totalCost / double(backwards.path.size()));
    result.similarity = similarityFromRatio(result.ratio);
    result.speed = double(takeLength) / double(sentenceLength);
    // Weak stretches are placed on the take's own time, from the span's offset, and clamped to its
    // length.
    result.weakStretches = weakStretchesOf(onto, result.meanCost, takeSpan.first, takeCount, options);
    return result;
}

QString similarityProblemText(SimilarityProblem problem)
{
    switch (problem) {
    case SimilarityProblem::None:
        return {};
    case SimilarityProblem::SilentTake:
        return QStringLiteral("录音里听不到声音，无法比较。请靠近话筒再录一次。");
    case SimilarityProblem::SilentSentence:
        return QStringLiteral("这一句的原声听不到声音，无法比较。");
    }
    return {};
}

} // namespace lirra
