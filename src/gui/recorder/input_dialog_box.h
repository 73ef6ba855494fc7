#pragma once
#include "core/recorder/input_box_port.h"

class QWidget;

namespace lirra::gui {

// The input box as a QInputDialog over parent.
class InputDialogBox : public InputBoxPort {
public:
    explicit InputDialogBox(QWidget *parent) : m_parent(parent) {}
    QString ask(const QString &prompt, const QString &title, const QString &proposal) override;

private:
    QWidget *m_parent;
};

} // namespace lirra::gui
