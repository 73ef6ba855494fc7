#pragma once
// Window geometry is worked out in twips (1/1440 inch) and converted to pixels here, once, for
// the whole program: 15 twips to a pixel, as at 96 dpi.

#include <QPoint>
#include <QRect>

namespace lirra {

constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel, halves away from zero (22 twips give 1 pixel, 23 give 2).
int toPixels(double twips);
QPoint toPixels(QPoint twips);
// Each edge is rounded once, so adjacent rectangles stay adjacent: the width is the difference of
// the rounded edges, not the rounded width (10480 + 240 twips give 699 + 16 pixels).
QRect toPixels(const QRect &twips);

constexpr int toTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace lirra
