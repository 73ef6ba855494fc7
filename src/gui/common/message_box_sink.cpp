/*
 * Shows messages and yes/no questions as modal QMessageBox dialogs over the parent, using the
 * default title whenever a caller passes an empty one.
 */
#include "gui/common/message_box_sink.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace lirra::gui {

MessageBoxSink::MessageBoxSink(QWidget *parent, QString defaultTitle)
    : m_parent(parent), m_defaultTitle(std::move(defaultTitle))
{
}

void MessageBoxSink::showMessage(const QString &text, const QString &title, MessageIcon icon)
{
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    // Maps the program's icons onto QMessageBox ones; Error is shown as Critical.
    switch (icon) {
    case MessageIcon::None: boxIcon = QMessageBox::NoIcon; break;
    case MessageIcon::Information: boxIcon = QMessageBox::Information; break;
    case MessageIcon::Warning: boxIcon = QMessageBox::Warning; break;
    case MessageIcon::Error: boxIcon = QMessageBox::Critical; break;
    case MessageIcon::Question: boxIcon = QMessageBox::Question; break;
    }
    QMessageBox box(boxIcon, title.isEmpty() ? m_defaultTitle : title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool MessageBoxSink::askYesNo(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? m_defaultTitle : title, text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // No is the default button, so pressing Enter without choosing answers no.
    box.setDefaultButton(QMessageBox::No);
    // Only the labels change to Chinese, so exec() still returns the standard Yes code that the
    // comparison below checks.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace lirra::gui
