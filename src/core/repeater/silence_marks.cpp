/*
 * Places breakpoints by the pauses of the sound: snappedMarkTenths moves one new breakpoint onto
 * the speech after a gap, and autoCutMarkTenths turns each start of speech into a mark. Both
 * convert between the gaps' milliseconds and the marks' tenths.
 */
#include "core/repeater/silence_marks.h"

#include "core/common/time_caption.h"

#include <algorithm>

namespace lirra {

qint64 snappedMarkTenths(qint64 tenths, const QList<SilenceGap> &gaps, const QList<qint64> &markTenths,
                         qint64 minDistanceTenths)
{
    const qint64 positionMs = msFromTenths(tenths);
    // The first gap that holds the position or ended at most SnapWindowMs before it; a gap of
    // 2000–3000 ms catches 2000 to 3400.
    const auto gap = std::find_if(gaps.begin(), gaps.end(), [&](const SilenceGap &g) {
        return g.startMs <= positionMs && positionMs <= g.endMs + SnapWindowMs;
    });
    if (gap == gaps.end() || markTenths.contains(tenths))
        return tenths;
    // A zero or negative distance is taken as one tenth.
    const qint64 distance = std::max<qint64>(1, minDistanceTenths);
    qint64 target = tenthsFromMs(std::max<qint64>(0, gap->endMs - LeadBeforeSpeechMs));
    const auto next = std::upper_bound(markTenths.begin(), markTenths.end(), tenths);
    // The target is raised to the previous mark + distance: a previous mark at 25 with distance 10
    // turns a target of 30 into 35.
    if (next != markTenths.begin())
        target = std::max(target, *(next - 1) + distance);
    if (next != markTenths.end()) {
        if (target >= *next)
            return tenths;
        // A move that brings the breakpoint nearer than distance to the next mark is dropped.
        if (target > tenths && *next - target < distance)
            return tenths;
    }
    return target;
}

QList<qint64> autoCutMarkTenths(const SilenceReport &report)
{
    QList<qint64> marks{0};
    for (qint64 startMs : report.speechStartsMs) {
        // A start at 0 is already covered by the first mark, 0.
        if (startMs <= 0)
            continue;
        const qint64 t = tenthsFromMs(std::max<qint64>(0, startMs - LeadBeforeSpeechMs));
        // Only strictly later tenths are kept, so a start within 100 ms of 0, or two starts
        // rounding to one tenth, add nothing.
        if (t > marks.last())
            marks.append(t);
    }
    return marks;
}

} // namespace lirra
