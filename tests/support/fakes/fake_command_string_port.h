#pragma once
// Records every command string; commands listed in failing return 263, answers gives the return
// text of a command (the same for every call).

#include "core/recorder/command_string_port.h"

#include <QMap>
#include <QStringList>

namespace lirra::test {

class FakeCommandStringPort : public CommandStringPort {
public:
    quint32 mciSendString(const QString &command, QString *returnText) override
    {
        sent << command;
        if (returnText)
            *returnText = failing.contains(command) ? QString() : answers.value(command);
        return failing.contains(command) ? 263 : 0;
    }

    QStringList sent;
    QStringList failing;
    QMap<QString, QString> answers;
};

} // namespace lirra::test
