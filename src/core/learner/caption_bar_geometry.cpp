#include "core/learner/caption_bar_geometry.h"

namespace lirra::caption_bar {

int heightTwips(bool chineseShown)
{
    return chineseShown ? TwoLinesHeightTwips : OneLineHeightTwips;
}

QPoint openingTopLeftTwips(int screenWidthTwips)
{
    const int free = screenWidthTwips - WidthTwips;
    // Halving toward minus infinity keeps a bar wider than the screen symmetric in whole twips.
    const int left = free >= 0 ? free / 2 : -((-free + 1) / 2);
    return {left, TopTwips};
}

QRect backgroundTwips(int copy)
{
    return {0, copy == 0 ? 0 : 300, WidthTwips, 360};
}

QRect upperLineTwips()
{
    return {360, 90, 10185, 240};
}

QRect lowerLineTwips()
{
    return {360, 390, 10185, 240};
}

QRect squareTwips()
{
    return {60, 360, 300, 255};
}

QRect backButtonTwips()
{
    return {10480, 75, 240, 210};
}

QRect focusHolderTwips()
{
    return {0, TwoLinesHeightTwips + 300, 15, 15};
}

} // namespace lirra::caption_bar
