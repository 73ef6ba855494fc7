#pragma once
// Where the video window goes and how big it is, in twips. The window sits at the bottom right of
// the screen; inside it the player (picture and control panel) takes all but 120 twips of the
// width and 420 of the height (the window's borders and caption).

#include "core/repeater/repeater_layout.h"

#include <QSize>

#include <optional>

namespace lirra {

// A clip shows pictures when its picture is at least 2 × 2 pixels.
inline bool clipHasPicture(QSize clipPixels) { return clipPixels.width() >= 2 && clipPixels.height() >= 2; }

// The window for a clip of `clipPixels` on a screen of `screenTwips`: width = clip width + 120,
// height = clip height + 400 + a fifth of the clip height (all in twips), left = screen width −
// width − 500, top = screen height − height − 1200. nullopt for a clip without pictures.
std::optional<TwipsRect> videoWindowRect(QSize clipPixels, QSize screenTwips, int twipsPerPixelX = 15,
                                         int twipsPerPixelY = 15);

// The player's size inside a window of `windowTwips` (never negative).
QSize videoPlayerSizeTwips(QSize windowTwips);

} // namespace lirra
