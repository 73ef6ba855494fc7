#pragma once
// The recorder window's places in twips, sizes including title bar and frame: where it opens, the
// compact bar, and widening and narrowing.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace lirra {

struct RecorderLayout {
    QRect windowTwips;         // outer frame, screen coordinates
    QPoint command1Twips;      // the widen/narrow button, client coordinates
    QString command1Caption;   // "＞" compact, "＜" wide
    bool compact = false;      // Command2/Command3 shown, Frame4 hidden
};

// The window as it loads: 3795 × 2025, centred horizontally, centred vertically and 1100 lower.
QRect recorderLoadRectTwips(int screenWidthTwips, int screenHeightTwips);
// The compact bar in the top right corner of the screen's available area (the screen without its
// panels), 120 twips below its top and 2500 twips left of its right edge, frame and title bar
// included. When it would cover one of keepClearTwips (the calling window's title bar and
// toolbar, whose volume sliders sit at its right end) it goes down below it; it never leaves
// the available area.
RecorderLayout recorderCompactLayout(const QRect &availableTwips, const QList<QRect> &keepClearTwips = {});
// Widening (from compact) moves the window 2000 twips left; narrowing moves it 2000 right.
RecorderLayout recorderToggledLayout(const RecorderLayout &current);

} // namespace lirra
