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
    // Questions are kept among the messages with the Question icon; answered from `answers` in
    // turn, no once they run out.
    bool askYesNo(const QString &text, const QString &title) override
    {
        messages.append({text, title, MessageIcon::Question});
        return !answers.isEmpty() && answers.takeFirst();
    }
    QList<Message> messages;
    QList<bool> answers;
};

} // namespace lirra::test
