/*
 * Entry of the picture module: it makes the graphical application the stats command needs, then
 * runs that command with a writer that draws the heat map and saves it as a PNG file.
 */
#include "media_module.h"
#include "stats/stats_command.h"

#include "gui/stats/heat_map_picture.h"

#include <QGuiApplication>

extern "C" Q_DECL_EXPORT int lirraToolPictureMain(int argc, char **argv)
{
    // Pictures are drawn into memory: no display is needed, nor used when there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Skips the first two process arguments, the program and the one after it, and hands the rest
    // to the stats command.
    const QStringList arguments = QCoreApplication::arguments().mid(2);
    return lirra::tool::runStatsCommand(
        arguments, [](const lirra::HeatMapGrid &grid, const lirra::StudyFigures &figures, const QString &path,
                      QString *error) {
            // Fails with a fixed message whenever saving the drawn image returns false.
            if (lirra::heat_map::picture(grid, figures).save(path, "PNG"))
                return true;
            *error = QStringLiteral("the PNG file could not be written");
            return false;
        });
}
