/*
 * Searches a toolbar's actions in order by objectName. The first match wins; a null toolbar or no
 * match gives null.
 */
#include "gui/common/toolbar_action.h"

#include <QAction>
#include <QToolBar>

namespace lirra::gui {

QAction *toolbarAction(const QToolBar *toolbar, const QString &key)
{
    if (!toolbar)
        return nullptr;
    for (QAction *a : toolbar->actions()) {
        if (a->objectName() == key)
            return a;
    }
    return nullptr;
}

} // namespace lirra::gui
