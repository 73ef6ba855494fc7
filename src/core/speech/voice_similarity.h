#pragma once
// How close a learner's take of a sentence comes to the sentence as recorded: an acoustic
// similarity, not a pronunciation grade. Both sounds are trimmed of leading and trailing silence
// and turned into speech features: MFCC frames normalised over each sound (normaliseCepstra),
// of which the spectral shape (coefficients 1–8, the level c0 left out) and its change over
// ±2 frames are kept. The take's frames are warped onto the sentence's (warpFrames).
//
// A learner's voice is never the recording's, and a voice of its own moves every frame distance
// up about as much as other words do. So the figure rests on a ratio: the mean distance along the
// warping onto the sentence, over the mean distance along a warping onto the same sentence played
// backwards — the same voice and sounds in the wrong order. The same words give a ratio well
// below 1 whatever the voice; other words, or noise, give about 1. The ratio maps onto 0–100
// piecewise linearly through the points in RatioPoints, set on generated speech; on 12 sentences
// bench/similarity_bench measured (similarity lowest / median / highest):
//   the same sentence, the same synthetic voice at a rate 10 % off     100 / 100 / 100
//   the same sentence by espeak-ng's en-us+f3 voice                     66 /  77 /  78
//   the same sentence by flite (voices slt and kal)                     36 /  61 /  70
//   another sentence by another voice                                    0 /  18 /  34
//   another sentence in the recording's own voice                        0 /  47 /  67
//   silence, or sound without the rise and fall of speech (noise, a hum): no speech, 0
// The last but one row shows what the ratio cannot tell apart; a learner's voice is never the
// recording's.
// The speed is the take's speech length over the sentence's; the weak stretches are where the
// distances along the warping onto the sentence stand out. Both sounds are 16-bit mono PCM at
// MfccAnalyzer::SampleRateHz.

#include "core/speech/real_spectrum.h"

#include <QList>
#include <QString>

namespace lirra {

struct TimeStretchMs {
    qint64 startMs = 0;
    qint64 endMs = 0;
    friend bool operator==(const TimeStretchMs &, const TimeStretchMs &) = default;
};

enum class SimilarityProblem {
    None,
    SilentTake,     // no speech in the take (silence, or a steady noise)
    SilentSentence, // no speech in the sentence's stretch of the lesson
};

struct VoiceSimilarity {
    SimilarityProblem problem = SimilarityProblem::None;
    int similarity = 0;     // 0–100
    double speed = 0;       // the take's speech length over the sentence's: 1.25 = 25 % slower
    double meanCost = 0;    // the mean frame distance along the warping onto the sentence
    double ratio = 0;       // meanCost over the mean distance onto the sentence played backwards
    // Where the take strays most, in ms from the start of the take as given (silence included),
    // in time order; at most MaxWeakStretches.
    QList<TimeStretchMs> weakStretches;
};

struct SimilarityOptions {
    struct RatioPoint {
        double ratio;
        int similarity;
    };
    static constexpr RatioPoint RatioPoints[] = {{0.45, 100}, {0.80, 60}, {0.88, 35}, {1.00, 0}};
    static constexpr int MaxWeakStretches = 3;
    // A 10 ms frame is speech when its level is within this of the loudest frame's and above the
    // floor; the speech of a sound runs from its first such frame to its last.
    double speechBelowPeakDb = 35;
    double speechFloorDbfs = -55;
    qint64 shortestSpeechMs = 150;
    // Speech rises and falls with its syllables: a sound whose frame levels within its span vary
    // less than this (standard deviation) is a steady noise, not speech.
    double speechLevelSpreadDb = 3;
    // A stretch is weak where the distances, smoothed over smoothingMs, stay above weakRatio ×
    // the take's mean, and above weakFloor, for at least shortestWeakMs. The floor keeps a take
    // that is as good as the sentence itself (the same voice gives distances about 0.45) free of
    // weak stretches; another voice's distances run about 2–3.5.
    qint64 smoothingMs = 50;
    double weakRatio = 1.3;
    double weakFloor = 1.2;
    qint64 shortestWeakMs = 100;
};

// The similarity as shown to the learner, from the ratio (see above).
int similarityFromRatio(double ratio);

// The first and last sample of speech in a sound ([first, last) in samples); first == last when
// the sound holds no speech (silence, too short, or a steady noise).
struct SpeechSpan {
    qsizetype first = 0;
    qsizetype last = 0;
};
SpeechSpan findSpeechSpan(const qint16 *samples, qsizetype count, const SimilarityOptions &options = {});

VoiceSimilarity compareVoices(const qint16 *take, qsizetype takeCount, const qint16 *sentence,
                              qsizetype sentenceCount, const RealSpectrumFactory &spectrum,
                              const SimilarityOptions &options = {});

// A message for the learner, in Chinese; empty for None.
QString similarityProblemText(SimilarityProblem problem);

} // namespace lirra
