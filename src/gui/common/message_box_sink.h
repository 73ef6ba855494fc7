#pragma once
// Shows the program's messages as modal message boxes over a window.

#include "core/common/message_sink.h"

class QWidget;

namespace lirra::gui {

class MessageBoxSink : public MessageSink {
public:
    // parent: the window the boxes belong to (may be null); defaultTitle: used for an empty title.
    MessageBoxSink(QWidget *parent, QString defaultTitle);
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override;
    bool askYesNo(const QString &text, const QString &title) override;

private:
    QWidget *m_parent;
    QString m_defaultTitle;
};

} // namespace lirra::gui
