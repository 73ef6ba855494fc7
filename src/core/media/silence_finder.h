#pragma once
// Pauses in a decoded WAV: the level of every 10-ms frame in dBFS (the loudest channel's RMS), a
// threshold that adapts to the recording (its noise floor plus a margin, clamped to a sane range),
// and the runs of quiet frames long enough to be a pause between sentences. The samples are read
// through the mapped view one frame after the other and the pages read are released as the scan
// goes on, so a long lesson costs only the frame levels in memory (4 bytes a frame).

#include "core/media/wav_sample_view.h"

#include <QList>
#include <QString>

namespace lirra {

struct SilenceOptions {
    qint64 minGapMs = 250;        // a quieter stretch shorter than this is no pause
    double marginDb = 10.0;       // threshold = noise floor + margin …
    double minThresholdDb = -60.0; // … clamped to this range
    double maxThresholdDb = -30.0;
    // A louder stretch this short between two quiet ones (a click, a breath) counts as quiet.
    qint64 shortestSpeechMs = 30;
};

struct SilenceGap {
    qint64 startMs = 0;
    qint64 endMs = 0; // the first millisecond of the speech that follows, or the sound's length
    friend bool operator==(const SilenceGap &, const SilenceGap &) = default;
};

struct SilenceReport {
    QString error;              // empty when the analysis ran
    double noiseFloorDb = 0;    // the 10th percentile of the frame levels
    double thresholdDb = 0;     // frames below it are quiet
    qint64 lengthMs = 0;        // of the sound
    QList<SilenceGap> gaps;     // ascending, disjoint
    // Where speech starts: the end of every gap that speech follows, and 0 when the sound begins
    // with speech. Ascending.
    QList<qint64> speechStartsMs;
};

// Analyses the view's sound. 16-bit and 8-bit PCM, mono or stereo, at the header's rate. An error
// (report.error) when the view is closed or its header is no canonical PCM WAV header. A sound
// shorter than a frame is one partial frame; a silent sound is one gap over its whole length.
SilenceReport findSilences(const WavSampleView &view, const SilenceOptions &options = {});

} // namespace lirra
