#pragma once
// The arithmetic of the learner's two waveform views, in twips: which samples become which
// columns, where a click starts the sound, and how the play cursor and the loop end mark move.
// Pure functions over a small state; the caller sends the commands and paints.
//
// A view is 630 twips high; the centre line is at y = 300 and a column for sample v runs from
// 300 - v / 100 to 300 + v / 100 (a full-scale 32 767 reaches 327 twips either side). A cursor or
// mark is hidden at x = -30; the mark counts as set while its x is not negative.

#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace lirra::waveform {

constexpr int HiddenX = -30;
constexpr int ViewHeightTwips = 630;
constexpr int CentreYTwips = 300;
constexpr int MarkBottomTwips = 600;  // cursor and mark run from y 0 to here
constexpr int ClickOffsetTwips = 90;  // a click acts 90 twips right of the pointer
constexpr int PlaybackStepTwips = 5;  // the playback view draws a column every 5 twips

struct WaveMarks {
    int cursorX = HiddenX;
    int markX = HiddenX;  // the loop end mark
    int loopStartX = 0;   // where the stretch up to the mark starts again
    bool markSet() const { return markX >= 0; }
    friend bool operator==(const WaveMarks &, const WaveMarks &) = default;
};

struct WaveColumn {
    int xTwips = 0;
    int halfHeightTwips = 0; // v / 100, signed
    friend bool operator==(const WaveColumn &, const WaveColumn &) = default;
};

// Maps milliseconds of the lesson sound to indices into the copy's run of 16-bit values. With
// the copy's own rate and channels known (the decoder writes an exact header) an index is
// ms × rate × channels / 1000; otherwise N × ms / T with T the player's length. Indices are
// clamped to 0..N, so any label, however large, stays inside the copy.
struct SampleClock {
    qint64 sampleCount = 0; // N
    qint64 lengthMs = 0;    // T, the player's length (fallback only)
    int sampleRateHz = 0;   // 0 when the header is not a canonical one
    int channels = 0;
    qint64 indexAt(qint64 ms) const;
};

using SampleAt = std::function<qint16(qint64 index)>;

// The columns of a sentence from startMs to endMs in a view widthTwips wide. Normally one column
// every `step` samples (a column every 5 twips) at x = (i - first) / samplesPerTwip; a sentence
// with fewer samples than half the width in twips gets one column per sample at
// x = (i - first) × W / count. Empty for a zero width or a span without samples.
QList<WaveColumn> sentenceColumns(const SampleClock &clock, qint64 startMs, qint64 endMs, int widthTwips,
                                  const SampleAt &sampleAt);

// The columns of a whole recording of sampleCount values: one per twip (every N / W samples),
// or one per sample when the recording has fewer samples than the view has twips; x = i × W / N.
QList<WaveColumn> recordingColumns(qint64 sampleCount, int widthTwips, const SampleAt &sampleAt);

// What a click asks of the player.
struct ClickAction {
    std::optional<qint64> playFromMs; // send "play" from here (to the end of the span)
    bool stop = false;                // send "stop" (a right click: no sound starts)
    friend bool operator==(const ClickAction &, const ClickAction &) = default;
};

enum class ViewKind { Playback, Recording };

// A click at xTwips (the pointer's x) on a view widthTwips wide showing startMs..endMs.
// Left (any non-right) button: the cursor and the loop start go to x + 90, the mark is hidden when
// the pointer is right of it, and the sound plays from startMs + span × (x + 90) / W, clamped to
// the span. Right button: the mark goes to x + 90 (the playback view moves its cursor there too)
// and the sound stops. A view without width or without a span changes nothing.
ClickAction click(WaveMarks &marks, ViewKind kind, bool rightButton, int xTwips, int widthTwips, qint64 startMs,
                  qint64 endMs);

// One cursor step at player position positionMs. When the mark is set and the cursor has passed
// it, the cursor goes back to the loop start and the returned position is where the sound must
// play from again; otherwise the cursor follows the position and nullopt is returned.
std::optional<qint64> cursorStep(WaveMarks &marks, qint64 positionMs, int widthTwips, qint64 startMs, qint64 endMs);

// A double click hides the mark; a new sentence hides it and sets the loop start back to 0.
void doubleClick(WaveMarks &marks);
void sentenceStarted(WaveMarks &marks);

} // namespace lirra::waveform
