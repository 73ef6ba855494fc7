#pragma once
// The mini caption bar's geometry in twips. The bar opens centred on the screen with its top edge 15 twips above the screen's top.

#include "core/common/twips.h"

#include <QPoint>
#include <QRect>

namespace lirra::caption_bar {

constexpr int WidthTwips = 10800;
constexpr int TwoLinesHeightTwips = 660; // English and Chinese line
constexpr int OneLineHeightTwips = 360;  // English line only
constexpr int TopTwips = -15;

// Height with or without the Chinese line.
int heightTwips(bool chineseShown);

// Top-left corner when the bar opens on a screen screenWidthTwips wide: centred, the free width
// rounded down to a whole twip before halving, top at -15.
QPoint openingTopLeftTwips(int screenWidthTwips);

// The bar's children, left/top/width/height in twips, relative to the bar.
QRect backgroundTwips(int copy); // Image1 (copy 0) at the top, Image2 (copy 1) 300 below it
QRect upperLineTwips();          // Label1
QRect lowerLineTwips();          // Label2
QRect squareTwips();             // Label3
QRect backButtonTwips();         // Command1 "↓"
QRect focusHolderTwips();        // Text1, below the visible area

} // namespace lirra::caption_bar
