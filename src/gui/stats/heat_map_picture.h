#pragma once
// The study calendar as a picture: a square per day of the last twelve months, one column per
// week with Monday at the top, shaded by the minutes heard; the month names above, the weekdays
// at the left, a key below, and the current and longest streaks written to the right. The window
// and `lirra-tool stats --png` draw it with this one function.

#include "core/stats/study_figures.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <optional>

class QPainter;

namespace lirra::heat_map {

// The shades of levels 0 (no study) to 4.
const std::array<QColor, HeatLevels> &shades();

// The size the picture is drawn at, in pixels.
QSize pictureSize();

// Draws the picture with its top left corner at the painter's origin, in the painter's font
// (a pixel size of 12 is set on it).
void paint(QPainter &painter, const HeatMapGrid &grid, const StudyFigures &figures);

// The cell under a point of the picture, if any (the window's tips).
std::optional<HeatMapCell> cellAt(const HeatMapGrid &grid, QPoint point);

// The picture on a white ground, for a file.
QImage picture(const HeatMapGrid &grid, const StudyFigures &figures);

} // namespace lirra::heat_map
