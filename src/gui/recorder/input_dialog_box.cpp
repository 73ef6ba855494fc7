/*
 * Asks for a line of text and returns an empty QString when the dialog is cancelled.
 */
#include "gui/recorder/input_dialog_box.h"

#include <QInputDialog>

namespace lirra::gui {

QString InputDialogBox::ask(const QString &prompt, const QString &title, const QString &proposal)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, proposal, &ok);
    return ok ? text : QString();
}

} // namespace lirra::gui
