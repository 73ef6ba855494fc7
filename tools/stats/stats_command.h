#pragma once
// lirra-tool stats [COURSE] [--today YYYY-MM-DD] [--png FILE]: the figures of the study log as
// JSON, and for a course its progress; with --png also the calendar as a picture. The tool links
// the figures; the picture is drawn in the picture module, which runs the whole command (it needs
// a graphical application, which the tool itself never makes).

#include "core/stats/study_figures.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lirra::tool {

// Draws the calendar into a PNG file; false with the reason on failure.
using HeatMapPictureWriter =
    std::function<bool(const HeatMapGrid &grid, const StudyFigures &figures, const QString &path, QString *error)>;

// Without a writer, --png is refused.
int runStatsCommand(const QStringList &arguments, const HeatMapPictureWriter &writer);

} // namespace lirra::tool
