#pragma once
#include "core/common/message_sink.h"

#include <QList>

namespace lirra::test {

// Keeps every message shown, for tests to assert the exact texts.
class RecordingMessageSink : public MessageSink {
public:
    struct Message {
        QString text;
        QString title;
        MessageIcon icon;
    };
    void showMessage(const QString &text, const QString &title, MessageIcon icon) override
    {
        messages.append({text, title, icon});
    }
    QList<Message> messages;
};

} // namespace lirra::test
