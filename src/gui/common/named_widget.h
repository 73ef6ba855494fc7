#pragma once
// Every control has its form name as object name, for tests, and an accessible name, for people.

#include <QString>

namespace lirra::gui {

template <typename W>
W *named(W *widget, const QString &objectName, const QString &accessibleName)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace lirra::gui
