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
    return {(screenWidthTwips - LoadWidth) / 2, (screenHeightTwips - LoadHeight) / 2 + 1100,
            LoadWidth, LoadHeight};
}

RecorderLayout recorderCompactLayout(int screenWidthTwips)
{
    return {QRect(screenWidthTwips - 2500, 120, CompactWidth, CompactHeight), QPoint(1200, 60),
            QStringLiteral("＞"), true};
}

RecorderLayout recorderToggledLayout(const RecorderLayout &current)
{
    const QRect w = current.windowTwips;
    if (current.command1Twips.y() != 60) // wide: narrow it
        return {QRect(w.left() + ShiftTwips, w.top(), CompactWidth, CompactHeight), QPoint(1200, 60),
                QStringLiteral("＞"), true};
    return {QRect(w.left() - ShiftTwips, w.top(), WideWidth, WideHeight), QPoint(3360, 1620),
            QStringLiteral("＜"), false};
}

} // namespace lirra
