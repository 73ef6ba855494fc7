#pragma once
// Controls are found by their object name (tests, the form names) and by their accessible name
// (screen readers, automation from outside): every control gets both where it is made.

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
