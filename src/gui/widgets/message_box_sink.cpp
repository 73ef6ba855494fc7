/*
 * Turns a MessageSink message into a QMessageBox with one OK button, modal to its window, using
 * the default title when the message has none. The box is opened without waiting for the OK and
 * deletes itself when it closes.
 */
#include "gui/widgets/message_box_sink.h"

#include <QMessageBox>

namespace lirra::gui {

MessageBoxSink::MessageBoxSink(QWidget *parent, QString defaultTitle)
    : m_parent(parent), m_defaultTitle(std::move(defaultTitle))
{
}

void MessageBoxSink::showMessage(const QString &text, const QString &title, MessageIcon icon)
{
    // Any MessageIcon value that no case below handles leaves the box without an icon.
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case MessageIcon::Question:
        boxIcon = QMessageBox::Question;
        break;
    }
    // Every message has only an OK button and nothing waits for it: the box does not block.
    auto *box = new QMessageBox(boxIcon, title.isEmpty() ? m_defaultTitle : title, text, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace lirra::gui
