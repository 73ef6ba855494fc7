#pragma once
// Places the sentences of a text on a recording of it. Each sentence is spoken by a reference
// voice (SentenceSynthesizer) and the reference sounds are laid end to end with a short pause
// between them, so that where each sentence starts and ends in the reference is known; the MFCC
// frames of the reference and of the recording are warped onto each other (warpFrames) and each
// sentence's ends are carried over along the warping. Each start is then moved to the start of
// speech after the nearest pause of the recording (findSilencesInLevels) when that pause lies
// within snapDistanceMs, and each end to the start of the nearest pause within the same distance.
// A sentence whose mean frame distance along the warping is far above the others' (spoken
// differently), or that the warping squeezes into far less time than the others (left out of the
// recording), is flagged as low confidence; the rest keep their places.
//
// The recording is read on a second thread while the sentences are synthesised, and only features
// are kept (about 5 kB a second of sound for each of the two), so an hour costs about 100 MB.

#include "core/speech/dynamic_time_warping.h"
#include "core/speech/pcm_stream.h"
#include "core/speech/real_spectrum.h"
#include "core/speech/sentence_synthesizer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lirra {

struct AlignedSentence {
    qint64 startMs = 0;
    qint64 endMs = 0;
    double confidence = 1; // 1: as good as the typical sentence of this recording; down to 0
    bool lowConfidence = false;
};

enum class AlignmentProblem {
    None,
    NoSentences,      // nothing with letters to speak
    SynthesisFailed,  // the reference voice could not speak a sentence
    UnreadableRecording,
    TooShortRecording,
    SilentRecording,
    TextTooLong,      // the text would take far longer to speak than the recording lasts
    Cancelled,
};

struct AlignmentResult {
    AlignmentProblem problem = AlignmentProblem::None;
    QString detail;                  // the backend's words, for a problem
    QList<AlignedSentence> sentences; // one per sentence given, when problem is None
    qint64 recordingMs = 0;
};

// A message for the learner, in Chinese.
QString alignmentProblemText(const AlignmentResult &result);

struct AlignerOptions {
    qint64 referencePauseMs = 300;   // between the reference sentences
    qint64 snapDistanceMs = 250;
    qint64 minPauseMs = 150;         // a quieter stretch this long counts as a pause for snapping
    double lowConfidenceRatio = 1.5; // flagged when the cost exceeds the median by this factor
    // Flagged as left out when the warping gives a sentence less than this share of the length
    // the typical sentence gets (against its reference length); the next sentence then starts
    // where it was put.
    double squeezedRatio = 0.4;
    qint64 shortestRecordingMs = 1000;
    double longestTextRatio = 3.0;   // reference speech over recording length
    DtwOptions warping;
};

class SentenceAligner {
public:
    SentenceAligner(SentenceSynthesizer &synthesizer, RealSpectrumFactory spectrum, AlignerOptions options = {});

    // progress(fraction) is called from the calling thread; returning false cancels (the result's
    // problem is then Cancelled). The synthesizer runs on the calling thread, the recording is
    // read on another one.
    AlignmentResult align(const QStringList &sentences, PcmStream &recording,
                          const std::function<bool(double)> &progress = {});

private:
    SentenceSynthesizer &m_synthesizer;
    RealSpectrumFactory m_spectrum;
    AlignerOptions m_options;
};

} // namespace lirra
