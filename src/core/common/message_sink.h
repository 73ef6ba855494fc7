#pragma once
// Every message box text the user can see passes through a MessageSink, so tests can read the
// exact text and nothing blocks.

#include <QString>

namespace lirra {

enum class MessageIcon { None, Information, Warning, Error, Question };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows text with an OK button; title empty means the program's default title.
    virtual void showMessage(const QString &text, const QString &title = {},
                             MessageIcon icon = MessageIcon::None) = 0;
};

} // namespace lirra
