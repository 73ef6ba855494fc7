/*
 * Builds a hidden panel inside the client whose two labels follow the controller's media and
 * position lines, and shows the controller's status line in the window's status bar. The labels
 * and the status bar change only through these three connections.
 */
#include "gui/repeater/repeater_status_line.h"

#include "core/repeater/repeater_controller.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace lirra::gui {

RepeaterStatusLine::RepeaterStatusLine(QMainWindow *window, QWidget *client, RepeaterController &controller)
    : QObject(window)
{
    auto *panel = new QFrame(client);
    panel->setObjectName(QStringLiteral("Picture6"));
    panel->setAccessibleName(QStringLiteral("状态栏"));
    auto *media = new QLabel(panel);
    media->setObjectName(QStringLiteral("Label3"));
    auto *position = new QLabel(panel);
    position->setObjectName(QStringLiteral("Label4"));
    // Hidden, but still connected, so the labels always hold the latest lines for anything that
    // reads them.
    panel->hide();
    connect(&controller, &RepeaterController::mediaLineChanged, media, &QLabel::setText);
    connect(&controller, &RepeaterController::positionLineChanged, position, &QLabel::setText);

    QStatusBar *status = window->statusBar();
    status->setObjectName(QStringLiteral("状态栏"));
    status->setAccessibleName(QStringLiteral("状态栏"));
    // The size grip is turned off.
    status->setSizeGripEnabled(false);
    // showMessage() with no timeout keeps each line until the next one replaces it.
    connect(&controller, &RepeaterController::statusLineChanged, status,
            [status](const QString &line) { status->showMessage(line); });
}

} // namespace lirra::gui
