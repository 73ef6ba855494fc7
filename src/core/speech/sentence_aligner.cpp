/*
 * Places each sentence of a text on a recording. A worker thread (RecordingReader) reads the
 * PcmStream into MFCC frames and 10-ms levels while the calling thread synthesises the sentences
 * into one reference sound: a pause, then each sentence followed by a pause, with each sentence's
 * spoken sample range noted. Once the reader is done, both frame sets are normalised and warped
 * onto each other. The path gives, for each reference frame, the first and last recording frame on
 * it, and that carries each sentence's ends onto the recording. Per-sentence mean step costs and
 * stretches, measured against their medians, set confidence and find left-out sentences; ends then
 * snap to the recording's pauses. Progress runs to 0.6 while reading and synthesising and up to 1
 * while warping, and a cancel reaches the reader through a shared atomic flag.
 */
#include "core/speech/sentence_aligner.h"

#include "core/media/silence_levels.h"
#include "core/speech/mfcc_analyzer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lirra {

namespace {

constexpr int RateHz = MfccAnalyzer::SampleRateHz;
constexpr qint64 LevelSamples = MfccAnalyzer::HopSamples; // 10 ms levels for the pause finder
// A stretch of the reference voice louder than this is speech (its silence is digital).
constexpr double ReferenceSpeechDb = -50.0;
// The share of the progress that reading and synthesising take; the warping takes the rest.
constexpr double FirstPhaseShare = 0.6;

// Truncates: sample 159 gives 9 ms and sample 16000 gives 1000 ms.
qint64 msOfSample(qint64 sample) { return sample * 1000 / RateHz; }

// The recording, read on a thread of its own into features and 10-ms levels.
struct RecordingReader {
    // The three references belong to align(), which keeps them alive until it joins the thread;
    // stop is set from the calling thread.
    PcmStream &stream;
    const RealSpectrumFactory &spectrum;
    const std::atomic<bool> &stop;

    // frames, levels, error and failed are written only by run(), and align() reads them only
    // after done is set under the mutex and the thread is joined.
    MfccFrames frames;
    std::vector<float> levels;
    // Atomic because align() polls it for progress while the reader is still running.
    std::atomic<qint64> samplesRead{0};
    QString error;
    bool failed = false;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    // Reads until the stream ends, fails or stop is set, feeding the analyser and summing squared
    // samples into blocks of LevelSamples, one level per block.
    void run()
    {
        MfccAnalyzer analyzer(spectrum);
        std::vector<qint16> buffer(16384);
        double sumOfSquares = 0;
        qint64 inLevel = 0;
        // stop is checked once per buffer, so a cancel takes effect after at most one more read of
        // 16384 samples, about a second of sound.
        while (!stop.load()) {
            const qsizetype count = stream.read(buffer.data(), qsizetype(buffer.size()));
            if (count < 0) {
                failed = true;
                error = stream.error();
                break;
            }
            if (count == 0)
                break;
            analyzer.feed(buffer.data(), count);
            for (qsizetype i = 0; i < count; ++i) {
                sumOfSquares += double(buffer[std::size_t(i)]) * buffer[std::size_t(i)];
                if (++inLevel == LevelSamples) {
                    levels.push_back(float(levelOfSamplesDb(sumOfSquares, inLevel)));
                    sumOfSquares = 0;
                    inLevel = 0;
                }
            }
            samplesRead += count;
        }
        // A short final block still gives a level: 1000 samples give six full levels and one of 40
        // samples.
        if (inLevel > 0)
            levels.push_back(float(levelOfSamplesDb(sumOfSquares, inLevel)));
        // The frames are taken before done is set under the lock, so align() sees them complete
        // once it sees done.
        frames = analyzer.takeFrames();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    }
};

// Where the voice speaks in samples: the first and one past the last loud 10-ms block; the whole
// sound when no block is loud.
std::pair<qint64, qint64> spokenPart(const QList<qint16> &samples)
{
    // The last block may be shorter than LevelSamples, and its level uses its real length. If only
    // the blocks at 320 and 480 are loud, the result is {320, 640}.
    qint64 first = -1, last = -1;
    for (qint64 at = 0; at < samples.size(); at += LevelSamples) {
        const qint64 end = std::min<qint64>(samples.size(), at + LevelSamples);
        double sum = 0;
        for (qint64 i = at; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        if (levelOfSamplesDb(sum, end - at) > ReferenceSpeechDb) {
            if (first < 0)
                first = at;
            last = end;
        }
    }
    if (first < 0)
        return {0, samples.size()};
    return {first, last};
}

// The gap nearest to timeMs within distanceMs (0 when timeMs lies inside it); nullptr when none.
const SilenceGap *nearestGap(const QList<SilenceGap> &gaps, qint64 timeMs, qint64 distanceMs)
{
    const SilenceGap *best = nullptr;
    // Starting one above distanceMs lets a gap exactly distanceMs away be accepted.
    qint64 bestDistance = distanceMs + 1;
    // Expects the gaps in time order: this finds the first gap ending at or after timeMs, and only
    // it and its two neighbours are checked.
    auto it = std::lower_bound(gaps.begin(), gaps.end(), timeMs,
                               [](const SilenceGap &g, qint64 t) { return g.endMs < t; });
    for (auto candidate = it == gaps.begin() ? it : it - 1; candidate != gaps.end() && candidate <= it + 1; ++candidate) {
        const qint64 d = timeMs < candidate->startMs ? candidate->startMs - timeMs
                         : timeMs > candidate->endMs ? timeMs - candidate->endMs
                                                     : 0;
        // Strictly less, so on a tie the earlier gap wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = &*candidate;
        }
    }
    return best;
}

} // namespace

QString alignmentProblemText(const AlignmentResult &result)
{
    switch (result.problem) {
    case AlignmentProblem::None:
        return {};
    case AlignmentProblem::NoSentences:
        return QStringLiteral("课文里没有可以对时的英语句子。");
    case AlignmentProblem::SynthesisFailed:
        return QStringLiteral("无法用语音合成读出课文：%1").arg(result.detail);
    case AlignmentProblem::UnreadableRecording:
        return QStringLiteral("无法读取录音：%1").arg(result.detail);
    case AlignmentProblem::TooShortRecording:
        return QStringLiteral("录音太短，无法对时。");
    case AlignmentProblem::SilentRecording:
        return QStringLiteral("录音里没有听到说话的声音，无法对时。");
    case AlignmentProblem::TextTooLong:
        return QStringLiteral("课文比录音长得多，可能不是这段录音的课文，无法对时。");
    case AlignmentProblem::Cancelled:
        return QStringLiteral("自动对时已取消。");
    }
    // Reached only for a value outside the enum, since the switch returns for each named one.
    return {};
}

SentenceAligner::SentenceAligner(SentenceSynthesizer &synthesizer, RealSpectrumFactory spectrum, AlignerOptions options)
    : m_synthesizer(synthesizer), m_spectrum(std::move(spectrum)), m_options(options)
{
}

AlignmentResult SentenceAligner::align(const QStringList &sentences, PcmStream &recording,
                                       const std::function<bool(double)> &progress)
{
    AlignmentResult result;
    // A sentence without letters still gets synthesised; only a text where no sentence has a
    // letter stops here, before the reader thread starts.
    const bool anyLetters = std::any_of(sentences.begin(), sentences.end(), [](const QString &s) {
        return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
    });
    if (!anyLetters) {
        result.problem = AlignmentProblem::NoSentences;
        return result;
    }

    std::atomic<bool> stop{false};
    RecordingReader reader{recording, m_spectrum, stop};
    // Starts reading before synthesis so both run at once. Every return below comes after the
    // join.
    std::thread readerThread([&reader] { reader.run(); });
    const qint64 expected = recording.expectedSamples();
    // 0 when the stream cannot tell its length, so progress then follows synthesis alone.
    const auto readFraction = [&] {
        return expected > 0 ? std::min(1.0, double(reader.samplesRead.load()) / double(expected)) : 0.0;
    };
    bool cancelled = false;
    // Once progress returns false, cancelled stays set and progress is not called again.
    const auto report = [&](double fraction) {
        if (!cancelled && progress && !progress(fraction))
            cancelled = true;
        return !cancelled;
    };

    // The reference: a pause, then each sentence followed by a pause.
    MfccAnalyzer referenceAnalyzer(m_spectrum);
    // With the default 300 ms this is 4800 zero samples.
    const std::vector<qint16> pause(std::size_t(m_options.referencePauseMs * RateHz / 1000), 0);
    referenceAnalyzer.feed(pause.data(), qsizetype(pause.size()));
    qint64 referenceSamples = qint64(pause.size());
    qint64 referenceSpeechSamples = 0;
    std::vector<std::pair<qint64, qint64>> spoken; // sample ranges in the reference
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        SynthesisedSentence speech = m_synthesizer.synthesise(sentences[i]);
        if (!speech.error.isEmpty()) {
            result.problem = AlignmentProblem::SynthesisFailed;
            result.detail = speech.error;
            break;
        }
        const auto [first, last] = spokenPart(speech.samples);
        // Ranges are shifted by what is already laid out: a first sentence whose speech begins at
        // its sample 800 starts at 4800 + 800 = 5600.
        spoken.emplace_back(referenceSamples + first, referenceSamples + last);
        referenceSpeechSamples += last - first;
        referenceAnalyzer.feed(speech.samples.constData(), speech.samples.size());
        referenceAnalyzer.feed(pause.data(), qsizetype(pause.size()));
        referenceSamples += speech.samples.size() + qint64(pause.size());
        const double synthesised = double(i + 1) / double(sentences.size());
        // When the length is known, progress is held back to the reading share so the bar does not
        // run ahead of the reader: 5 of 10 sentences done with 30% read gives 0.6 × 0.3 = 0.18.
        if (!report(FirstPhaseShare * std::min(synthesised, expected > 0 ? readFraction() : synthesised)))
            break;
    }
    // On a synthesis failure or a cancel, the reader is told to stop instead of reading the rest.
    if (result.problem != AlignmentProblem::None || cancelled)
        stop = true;
    {
        std::unique_lock lock(reader.mutex);
        // Wakes every 100 ms to keep reporting reading progress; a cancel here stops the reader,
        // and once stop is set no further progress is reported.
        while (!reader.done) {
            reader.finished.wait_for(lock, std::chrono::milliseconds(100));
            if (!stop && !report(FirstPhaseShare * readFraction()))
                stop = true;
        }
    }
    readerThread.join();
    // Cancellation wins over a synthesis failure and over a read error.
    if (cancelled) {
        result.problem = AlignmentProblem::Cancelled;
        return result;
    }
    if (result.problem != AlignmentProblem::None)
        return result;
    if (reader.failed) {
        result.problem = AlignmentProblem::UnreadableRecording;
        result.detail = reader.error;
        return result;
    }

    const qint64 recordingSamples = reader.samplesRead.load();
    result.recordingMs = msOfSample(recordingSamples);
    if (result.recordingMs < m_options.shortestRecordingMs || reader.frames.count() < 2) {
        result.problem = AlignmentProblem::TooShortRecording;
        return result;
    }
    SilenceOptions pauseOptions;
    pauseOptions.minGapMs = m_options.minPauseMs;
    // Pauses come from the levels alone, which are freed right after.
    const SilenceReport pauses = findSilencesInLevels(reader.levels, LevelSamples, RateHz, recordingSamples, pauseOptions);
    reader.levels = {};
    if (pauses.speechStartsMs.isEmpty()) {
        result.problem = AlignmentProblem::SilentRecording;
        return result;
    }
    // Only the spoken parts count, not the pauses: 40 s of reference speech against a 10-s
    // recording with the default ratio 3 gives 40 > 30, so the text is refused.
    if (double(msOfSample(referenceSpeechSamples)) > m_options.longestTextRatio * double(result.recordingMs)) {
        result.problem = AlignmentProblem::TextTooLong;
        return result;
    }

    MfccFrames recordingFrames = std::move(reader.frames);
    MfccFrames referenceFrames = referenceAnalyzer.takeFrames();
    normaliseCepstra(recordingFrames);
    normaliseCepstra(referenceFrames);
    // Maps the warping's own fraction f onto 0.6 … 1.
    const DtwResult warping = warpFrames(recordingFrames, referenceFrames, m_options.warping, [&](double f) {
        return report(FirstPhaseShare + (1 - FirstPhaseShare) * f);
    });
    if (warping.cancelled || cancelled) {
        result.problem = AlignmentProblem::Cancelled;
        return result;
    }
    const qint64 recordingFrameCount = recordingFrames.count();
    const qint64 referenceFrameCount = referenceFrames.count();
    // Only the frame counts are needed from here on, so the features are released.
    recordingFrames = {};
    referenceFrames = {};

    // For each reference frame, the first and the last recording frame warped onto it.
    std::vector<qint32> firstRow(std::size_t(referenceFrameCount), -1), lastRow(std::size_t(referenceFrameCount), -1);
    for (const DtwStep &step : warping.path) {
        // Steps are taken in path order, so the first step that reaches a frame b sets firstRow
        // and the last one sets lastRow.
        if (firstRow[std::size_t(step.b)] < 0)
            firstRow[std::size_t(step.b)] = step.a;
        lastRow[std::size_t(step.b)] = step.a;
    }

    // Each sentence's stretch of reference frames, its ends on the recording and its cost.
    const auto referenceFrameOf = [&](qint64 sample) {
        // Maps a reference sample to its nearest frame, clamped so that an end past the last frame
        // uses the last frame.
        return std::clamp<qint64>(MfccAnalyzer::frameAtMs(msOfSample(sample)), 0, referenceFrameCount - 1);
    };
    std::vector<double> costs(spoken.size(), 0.0);
    std::vector<qint64> steps(spoken.size(), 0);
    std::size_t sentence = 0;
    // Walks the path once while the sentence index only moves forward, so steps are taken in order
    // of b. Steps whose b lies in the pause before a sentence's first frame add nothing to any
    // cost.
    for (qsizetype s = 0; s < warping.path.size(); ++s) {
        const qint64 b = warping.path[s].b;
        while (sentence < spoken.size() && b > referenceFrameOf(spoken[sentence].second))
            ++sentence;
        if (sentence == spoken.size())
            break;
        if (b >= referenceFrameOf(spoken[sentence].first)) {
            costs[sentence] += warping.stepCosts[s];
            ++steps[sentence];
        }
    }
    // Mean cost per step; 0 for a sentence that no step reached.
    for (std::size_t i = 0; i < spoken.size(); ++i)
        costs[i] = steps[i] > 0 ? costs[i] / double(steps[i]) : 0.0;
    std::vector<double> sorted = costs;
    // Takes the upper middle for an even count, index 2 of 4. The floor of 1e-9 keeps the later
    // division finite when every cost is 0.
    std::nth_element(sorted.begin(), sorted.begin() + qsizetype(sorted.size() / 2), sorted.end());
    const double median = std::max(1e-9, sorted[sorted.size() / 2]);

    // Where each sentence lies on the recording by the warping alone, and how much longer it is
    // there than in the reference, against the typical sentence: a sentence the recording leaves
    // out is squeezed into the pause between its neighbours (or onto the start of the next one).
    const qint64 halfHopMs = MfccAnalyzer::HopMs / 2;
    const std::size_t count = spoken.size();
    std::vector<qint64> warpedStartMs(count), warpedEndMs(count);
    std::vector<double> stretch(count);
    for (std::size_t i = 0; i < count; ++i) {
        const qint32 startRow = firstRow[std::size_t(referenceFrameOf(spoken[i].first))];
        const qint32 endRow = lastRow[std::size_t(referenceFrameOf(spoken[i].second))];
        // Each frame stands for one hop around its centre, so a start is the first frame's centre
        // minus 5 ms and an end the last frame's centre plus 5 ms, within the recording.
        warpedStartMs[i] = std::max<qint64>(0, MfccAnalyzer::centreMs(startRow) - halfHopMs);
        warpedEndMs[i] = std::min(result.recordingMs,
                                  MfccAnalyzer::centreMs(std::min<qint64>(endRow, recordingFrameCount - 1)) + halfHopMs);
        // At least 1 ms, so that a sentence with an empty spoken range does not divide by zero.
        const double referenceMs = std::max<double>(1.0, double(msOfSample(spoken[i].second - spoken[i].first)));
        // A sentence 2000 ms long in the reference and placed over 2400 ms has a stretch of 1.2.
        stretch[i] = double(warpedEndMs[i] - warpedStartMs[i]) / referenceMs;
    }
    std::vector<double> sortedStretch = stretch;
    std::nth_element(sortedStretch.begin(), sortedStretch.begin() + qsizetype(count / 2), sortedStretch.end());
    const double typicalStretch = std::max(1e-9, sortedStretch[count / 2]);
    std::vector<bool> squeezed(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Needs more than two sentences to have a typical one. A typical stretch of 1.1 and a
        // stretch of 0.3 give 0.27 < 0.4, so that sentence counts as left out.
        squeezed[i] = count > 2 && stretch[i] / typicalStretch < m_options.squeezedRatio;
        // What follows a left-out sentence on the recording is the next sentence: it starts where
        // the left-out one was put.
        if (squeezed[i] && i + 1 < count)
            warpedStartMs[i + 1] = std::min(warpedStartMs[i + 1], warpedStartMs[i]);
    }

    qint64 previousStartMs = -1;
    for (std::size_t i = 0; i < count; ++i) {
        AlignedSentence aligned;
        aligned.startMs = warpedStartMs[i];
        aligned.endMs = warpedEndMs[i];
        // A start within snapDistanceMs of a pause moves to where speech resumes after it.
        if (const SilenceGap *gap = nearestGap(pauses.gaps, aligned.startMs, m_options.snapDistanceMs))
            aligned.startMs = gap->endMs;
        // If snapping put the start at or before the previous start, the warped start is used
        // instead, but never earlier than the previous one: a previous start of 5000 and a snapped
        // 4900 give max(warped, 5000).
        if (aligned.startMs <= previousStartMs)
            aligned.startMs = std::max(warpedStartMs[i], previousStartMs);
        if (const SilenceGap *gap = nearestGap(pauses.gaps, aligned.endMs, m_options.snapDistanceMs))
            aligned.endMs = gap->startMs;
        // An end snapped before the start collapses to the start.
        aligned.endMs = std::max(aligned.endMs, aligned.startMs);
        const double ratio = costs[i] / median;
        // A cost at or below the median gives 1, 1.5 times the median gives 0.5, and twice the
        // median or more gives 0.
        aligned.confidence = std::clamp(2.0 - ratio, 0.0, 1.0);
        if (squeezed[i])
            aligned.confidence = std::min(aligned.confidence, stretch[i] / typicalStretch);
        aligned.lowConfidence = ratio > m_options.lowConfidenceRatio || squeezed[i];
        if (!result.sentences.isEmpty())
            result.sentences.last().endMs = std::min(result.sentences.last().endMs, aligned.startMs);
        result.sentences.append(aligned);
        previousStartMs = aligned.startMs;
    }
    return result;
}

} // namespace lirra
