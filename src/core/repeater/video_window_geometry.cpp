/*
 * Computes the video window's rectangle and the player size inside it, in twips, from the clip's
 * pixel size.
 */
#include "core/repeater/video_window_geometry.h"

#include <algorithm>

namespace lirra {

std::optional<TwipsRect> videoWindowRect(QSize clipPixels, QSize screenTwips, int twipsPerPixelX, int twipsPerPixelY)
{
    if (!clipHasPicture(clipPixels))
        return std::nullopt;
    // Example at 15 twips per pixel: a 320 × 240 clip gives width 4920 and height 3600 + 400 + 720
    // = 4720.
    const int clipHeightTwips = clipPixels.height() * twipsPerPixelY;
    TwipsRect r;
    r.width = clipPixels.width() * twipsPerPixelX + 120;
    r.height = clipHeightTwips + 400 + clipHeightTwips / 5;
    r.left = screenTwips.width() - r.width - 500;
    r.top = screenTwips.height() - r.height - 1200;
    return r;
}

QSize videoPlayerSizeTwips(QSize windowTwips)
{
    return {std::max(0, windowTwips.width() - 120), std::max(0, windowTwips.height() - 420)};
}

} // namespace lirra
