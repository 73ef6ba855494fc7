/*
 * Turns sound samples and player milliseconds into twip positions for the two waveform views, and
 * moves the marks in response to clicks. SampleClock converts a millisecond label into a sample
 * index. sentenceColumns and recordingColumns read samples through the caller's SampleAt and turn
 * each one into a column. click and cursorStep change a shared WaveMarks, and they return a
 * position only when the player must play from somewhere new.
 */
#include "core/learner/waveform_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lirra::waveform {

namespace {
// Player positions are 32-bit milliseconds; anything beyond is past every sound.
constexpr qint64 LargestMs = std::numeric_limits<qint32>::max();

// A 128-bit intermediate, so that the product in mulDiv cannot overflow 64 bits.
__extension__ typedef __int128 Wide;

// a × b / c without overflow for a, b, c >= 0 and c > 0.
qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    return qint64(Wide(a) * b / c);
}

// The offset is rounded through double. For example, with a span of 1000..5000 ms, x = 900 and W =
// 9000, the offset is 400, giving 1400. An x outside 0..W is pulled back into the span by the
// clamp.
qint64 playFrom(qint64 startMs, qint64 endMs, int xTwips, int widthTwips)
{
    const qint64 offset = std::llround(double(endMs - startMs) * double(xTwips) / double(widthTwips));
    return std::clamp(startMs + offset, startMs, endMs);
}
} // namespace

qint64 SampleClock::indexAt(qint64 ms) const
{
    if (sampleCount <= 0)
        return 0;
    // Clamping first keeps negative labels at index 0 and bounds the product fed to mulDiv.
    ms = std::clamp<qint64>(ms, 0, LargestMs);
    qint64 index = 0;
    // With an exact header, 1500 ms at 44100 Hz stereo gives 1500 × 88200 / 1000 = 132300. In the
    // fallback, N = 1000 and T = 2000 put 500 ms at index 250.
    if (sampleRateHz > 0 && channels > 0)
        index = mulDiv(ms, qint64(sampleRateHz) * channels, 1000);
    else if (lengthMs > 0)
        index = ms >= lengthMs ? sampleCount : mulDiv(sampleCount, ms, lengthMs);
    return std::clamp<qint64>(index, 0, sampleCount);
}

QList<WaveColumn> sentenceColumns(const SampleClock &clock, qint64 startMs, qint64 endMs, int widthTwips,
                                  const SampleAt &sampleAt)
{
    QList<WaveColumn> columns;
    if (widthTwips <= 0)
        return columns;
    const qint64 first = clock.indexAt(startMs);
    const qint64 end = clock.indexAt(endMs);
    const qint64 count = end - first;
    const qint64 last = end - 1;
    if (count <= 0)
        return columns;
    // Rounded, so a count below W / 2 gives 0. For example, count 10000 over W 5000 gives 2.
    const qint64 samplesPerTwip = std::llround(double(count) / widthTwips);
    if (samplesPerTwip == 0) {
        // Fewer samples than half the width: every sample gets its own column.
        columns.reserve(count);
        for (qint64 i = first; i <= last; ++i)
            columns.append({int(mulDiv(i - first, widthTwips, count)), sampleAt(i) / 100});
        return columns;
    }
    // count >= W / 2 here, so the step is at least 2.
    const qint64 step = std::max<qint64>(1, count * PlaybackStepTwips / widthTwips);
    columns.reserve(count / step + 1);
    for (qint64 i = first; i <= last; i += step)
        columns.append({int((i - first) / samplesPerTwip), sampleAt(i) / 100});
    return columns;
}

QList<WaveColumn> recordingColumns(qint64 sampleCount, int widthTwips, const SampleAt &sampleAt)
{
    QList<WaveColumn> columns;
    if (sampleCount <= 0 || widthTwips <= 0)
        return columns;
    // When N < W, the step is 1, so every sample gets a column. For example, N = 100000 and W =
    // 10000 give step 10 and x = i / 10.
    const qint64 step = std::max<qint64>(1, sampleCount / widthTwips);
    columns.reserve(sampleCount / step + 1);
    for (qint64 i = 0; i <= sampleCount - 1; i += step)
        columns.append({int(mulDiv(i, widthTwips, sampleCount)), sampleAt(i) / 100});
    return columns;
}

ClickAction click(WaveMarks &marks, ViewKind kind, bool rightButton, int xTwips, int widthTwips, qint64 startMs,
                  qint64 endMs)
{
    if (widthTwips <= 0 || endMs <= startMs)
        return {};
    // The stored marks and the play position both use the shifted x.
    const int x = xTwips + ClickOffsetTwips;
    if (rightButton) {
        marks.markX = x;
        if (kind == ViewKind::Playback)
            marks.cursorX = x;
        return {std::nullopt, true};
    }
    marks.cursorX = x;
    marks.loopStartX = x;
    if (xTwips > marks.markX)
        marks.markX = HiddenX;
    // A left click always returns a play position, and it never asks for a stop.
    return {playFrom(startMs, endMs, x, widthTwips), false};
}

std::optional<qint64> cursorStep(WaveMarks &marks, qint64 positionMs, int widthTwips, qint64 startMs, qint64 endMs)
{
    if (widthTwips <= 0 || endMs <= startMs)
        return std::nullopt;
    // Loops back only while a mark is shown. Without a mark, the cursor simply tracks playback.
    if (marks.markSet() && marks.cursorX > marks.markX) {
        marks.cursorX = marks.loopStartX;
        return playFrom(startMs, endMs, marks.loopStartX, widthTwips);
    }
    const qint64 p = std::clamp(positionMs, startMs, endMs);
    // The position is clamped into the span and then scaled. For example, W 9000 over 0..3000 ms
    // at 1500 ms puts the cursor at 4500.
    marks.cursorX = int(mulDiv(widthTwips, p - startMs, endMs - startMs));
    return std::nullopt;
}

void doubleClick(WaveMarks &marks) { marks.markX = HiddenX; }

void sentenceStarted(WaveMarks &marks)
{
    marks.markX = HiddenX;
    marks.loopStartX = 0;
}

} // namespace lirra::waveform
