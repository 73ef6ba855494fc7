#pragma once
// Where device command strings are sent: the command-string interpreter, or a fake in tests.

#include <QString>

namespace lirra {

class CommandStringPort {
public:
    virtual ~CommandStringPort() = default;
    // Runs one command string. Returns 0 on success, else an error code; *returnText receives
    // the answer of a status command (empty otherwise). returnText may be null.
    virtual quint32 mciSendString(const QString &command, QString *returnText) = 0;
};

} // namespace lirra
