#pragma once
// Messages shown as message boxes with an OK button, modal to their window; showing one does not
// wait for the OK.

#include "core/common/message_sink.h"

class QWidget;

namespace lirra::gui {

class MessageBoxSink : public MessageSink {
public:
    // defaultTitle: the title of a message that names none.
    MessageBoxSink(QWidget *parent, QString defaultTitle);
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;

private:
    QWidget *m_parent;
    QString m_defaultTitle;
};

} // namespace lirra::gui
