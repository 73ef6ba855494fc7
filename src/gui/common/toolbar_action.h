#pragma once
// The one way to find a toolbar's button: by its key, the action's objectName.

#include <QString>

class QAction;
class QToolBar;

namespace lirra::gui {

// The toolbar's own action named `key`; null when it has none.
QAction *toolbarAction(const QToolBar *toolbar, const QString &key);

} // namespace lirra::gui
