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
    // Asks a question with yes and no buttons; true for yes. A sink that cannot ask answers no,
    // so nothing is replaced on its behalf.
    virtual bool askYesNo(const QString &text, const QString &title = {})
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
        return false;
    }
};

} // namespace lirra
