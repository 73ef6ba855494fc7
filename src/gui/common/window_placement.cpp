#include "gui/common/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace lirra {

void showMaximisedWindow(QWidget *window)
{
    if (QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

} // namespace lirra
