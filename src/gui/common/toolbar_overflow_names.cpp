#include "gui/common/toolbar_overflow_names.h"

#include <QToolButton>
#include <QWidget>

namespace lirra {

void nameToolbarOverflowButtons(QWidget *window)
{
    // Qt names the overflow button of a QToolBar "qt_toolbar_ext_button".
    for (QToolButton *button : window->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(QStringLiteral("更多按钮"));
}

} // namespace lirra
