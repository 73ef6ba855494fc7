#include "gui/common/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace lirra {

void showMaximisedWindow(QWidget *window)
{
    if (QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

void centreOnOwner(QWidget *window, const QWidget *owner)
{
    // A window shown for the first time takes its size hint then: take it now.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // Before the first show the frame is not known; the title bar and border are estimated on the
    // large side, so the whole frame fits.
    const QMargins frame = window->isVisible()
        ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                   window->geometry().top() - window->frameGeometry().top(),
                   window->frameGeometry().right() - window->geometry().right(),
                   window->frameGeometry().bottom() - window->geometry().bottom())
        : QMargins(8, 32, 8, 8);
    QRect outer = QRect(QPoint(0, 0), window->size()).marginsAdded(frame);
    outer.moveCenter(owner->frameGeometry().center());
    if (const QScreen *screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
        outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    }
    window->move(outer.topLeft());
}

} // namespace lirra
