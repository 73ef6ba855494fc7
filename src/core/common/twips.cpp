/*
 * Converts twips to whole pixels. A rectangle is converted edge by edge, and its pixel size is the
 * difference between its rounded far and near edges.
 */
#include "core/common/twips.h"

#include <cmath>

namespace lirra {

int toPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

QPoint toPixels(QPoint twips) { return {toPixels(twips.x()), toPixels(twips.y())}; }

QRect toPixels(const QRect &twips)
{
    const int left = toPixels(twips.x());
    const int top = toPixels(twips.y());
    return {left, top, toPixels(twips.x() + twips.width()) - left, toPixels(twips.y() + twips.height()) - top};
}

} // namespace lirra
