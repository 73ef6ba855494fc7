/*
 * Works out the stretch a selected mark repeats, from the marks' start times and the clip length,
 * and decides when a position report sends playback back to its start. sentenceLoopSeek checks
 * positions against a range made by sentenceLoopRange.
 */
#include "core/repeater/sentence_loop.h"

#include <limits>

namespace lirra {

std::optional<LoopRange> sentenceLoopRange(const QList<qint64> &markStartsMs, qsizetype selected, qint32 lengthMs)
{
    if (selected < 0 || selected >= markStartsMs.size())
        return std::nullopt;
    const qint64 start = markStartsMs.at(selected);
    if (start < 0)
        return std::nullopt;
    qint64 end = 0;
    if (selected + 1 < markStartsMs.size()) {
        end = markStartsMs.at(selected + 1);
    } else {
        if (lengthMs <= 0)
            return std::nullopt;
        // Example: with L = 60000 the end is 59900; a last mark at 59950 gets 60000 instead.
        end = qint64(lengthMs) - 100;
        // A last sentence that starts within 100 ms of the end repeats up to the end.
        if (end <= start)
            end = lengthMs;
    }
    if (end <= start || start > std::numeric_limits<qint32>::max() || end > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return LoopRange{qint32(start), qint32(end)};
}

std::optional<qint32> sentenceLoopSeek(const LoopRange &range, bool lastMark, qint32 positionMs)
{
    // For the last mark, reaching endMs itself counts; other marks count only once beyond it.
    const bool past = lastMark ? positionMs >= range.endMs : positionMs > range.endMs;
    if (past)
        return range.startMs;
    return std::nullopt;
}

} // namespace lirra
