/*
 * Converts between strip positions in twips and mark times in tenths, taking the clip as L / 100
 * tenths spread over W - 150 twips starting 45 twips in. Each conversion first checks canLayOut.
 * Results that must be whole numbers are rounded half to even.
 */
#include "core/repeater/breakpoint_strip.h"

#include <cmath>

namespace lirra {

namespace {

bool canLayOut(qint64 lengthMs, int widthTwips)
{
    return lengthMs >= 100 && widthTwips > 150;
}

} // namespace

qint64 roundHalfEven(double value)
{
    // The default floating-point rounding mode rounds halves to even.
    return qint64(std::nearbyint(value));
}

std::optional<double> markerLeftTwips(qint64 tenths, qint64 lengthMs, int widthTwips)
{
    if (!canLayOut(lengthMs, widthTwips))
        return std::nullopt;
    // For example, L = 10000 ms and W = 1150 give 100 tenths over 1000 twips, so t = 50 lands at
    // 45 + 1000 * 50 / 100 = 545.
    return 45.0 + double(widthTwips - 150) * double(tenths) / (double(lengthMs) / 100.0);
}

std::optional<qint64> tenthsAtTwips(double xTwips, qint64 lengthMs, int widthTwips)
{
    if (!canLayOut(lengthMs, widthTwips))
        return std::nullopt;
    return roundHalfEven(double(lengthMs) / 100.0 * (xTwips - 45.0) / double(widthTwips - 150));
}

bool tooCloseToStripEnd(qint64 tenths, qint64 lengthMs, int widthTwips)
{
    if (!canLayOut(lengthMs, widthTwips))
        return true;
    // This uses the whole W with no 45-twip offset. With W = 1150 and L = 10000, t = 99 gives
    // 1138.5, which is more than 1135, so the result is true.
    return double(widthTwips) * double(tenths) / (double(lengthMs) / 100.0) > double(widthTwips - 15);
}

std::optional<qint64> draggedMarkerLeftTwips(const MarkerDrag &drag, double offsetTwips, int widthTwips)
{
    if (drag.markerNumber <= 1 || std::abs(offsetTwips) < 60.0)
        return std::nullopt;
    double a = double(roundHalfEven(drag.leftTwips + offsetTwips));
    // The lower bound against the previous marker is applied last, so it wins when neighbours are
    // under 180 twips apart. For example, left 500 plus 100 gives 600; with the next marker at 640
    // it is cut to 580, then raised to at least previous + 120.
    a = drag.isLast ? std::min(a, double(widthTwips - 30)) : std::min(a, drag.nextLeftTwips - 60.0);
    a = std::max(a, drag.previousLeftTwips + 120.0);
    return roundHalfEven(a);
}

std::optional<qint64> draggedMarkerTenths(qint64 leftTwips, qint64 lengthMs, int widthTwips)
{
    if (!canLayOut(lengthMs, widthTwips))
        return std::nullopt;
    // Integer division drops a partial tenth: L = 10050 gives 100, where tenthsAtTwips would use
    // 100.5.
    const qint64 wholeTenths = lengthMs / 100;
    return roundHalfEven(double(wholeTenths) * double(leftTwips - 45) / double(widthTwips - 150));
}

} // namespace lirra
