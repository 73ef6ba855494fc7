/*
 * Computes the recorder window's rectangles in twips: its centred load position, the compact bar
 * placed in the top right of the available area and pushed below rectangles it must not cover, and
 * the toggle between compact and wide. The toggle tells the two states apart by the button's y
 * position.
 */
#include "core/recorder/recorder_geometry.h"

namespace lirra {

namespace {
constexpr int LoadWidth = 3795, LoadHeight = 2025;
constexpr int CompactWidth = 1710, CompactHeight = 840;
constexpr int WideWidth = 3885, WideHeight = 2400;
constexpr int ShiftTwips = 2000;
} // namespace

QRect recorderLoadRectTwips(int screenWidthTwips, int screenHeightTwips)
{
    // Example: a 19200 × 14400 screen gives left (19200 − 3795) / 2 = 7702 and top (14400 − 2025)
    // / 2 + 1100 = 7287.
    return {(screenWidthTwips - LoadWidth) / 2, (screenHeightTwips - LoadHeight) / 2 + 1100,
            LoadWidth, LoadHeight};
}

RecorderLayout recorderCompactLayout(const QRect &availableTwips, const QList<QRect> &keepClearTwips)
{
    QRect bar(availableTwips.left() + availableTwips.width() - 2500, availableTwips.top() + 120, CompactWidth,
              CompactHeight);
    // Each move goes down only, so the loop ends; a rectangle met again is passed again.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect &clear : keepClearTwips) {
            // Invalid rectangles are skipped. QRect's bottom() is top + height − 1, so bottom() +
            // 1 puts the bar's top on the first row below the rectangle.
            if (clear.isValid() && bar.intersects(clear)) {
                bar.moveTop(clear.bottom() + 1);
                moved = true;
            }
        }
    }
    if (bar.bottom() > availableTwips.bottom())
        bar.moveBottom(availableTwips.bottom());
    // The top clamp runs last, so a bar taller than the area stays aligned with its top.
    if (bar.top() < availableTwips.top())
        bar.moveTop(availableTwips.top());
    return {bar, QPoint(1200, 60), QStringLiteral("＞"), true};
}

RecorderLayout recorderToggledLayout(const RecorderLayout &current)
{
    const QRect w = current.windowTwips;
    // Only the compact layout puts the button at y 60, and the wide one puts it at 1620. Example:
    // compact at left 5000 becomes wide at left 3000, 3885 × 2400; narrowing a wide window at 3000
    // returns it to 5000.
    if (current.command1Twips.y() != 60) // wide: narrow it
        return {QRect(w.left() + ShiftTwips, w.top(), CompactWidth, CompactHeight), QPoint(1200, 60),
                QStringLiteral("＞"), true};
    return {QRect(w.left() - ShiftTwips, w.top(), WideWidth, WideHeight), QPoint(3360, 1620),
            QStringLiteral("＜"), false};
}

} // namespace lirra
