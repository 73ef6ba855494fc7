#pragma once
// Starts a program in place of the running process (the port behind the desktop launcher; the
// real one calls exec, tests record what would have run).

#include <QString>
#include <QStringList>

namespace lirra {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Replaces this process by program with arguments (each passed as one argument, unquoted).
    // Returns only when that failed, with the reason in *error.
    virtual void replaceProcess(const QString &program, const QStringList &arguments, QString *error) = 0;
};

} // namespace lirra
