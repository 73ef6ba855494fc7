/*
 * Replaces the running process with another program through execv; execv returns only on failure,
 * and then the error text for errno is handed back.
 */
#include "exec_program_starter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace lirra::tool {

void ExecProgramStarter::replaceProcess(const QString &program, const QStringList &arguments, QString *error)
{
    // The encoded byte arrays must stay alive until execv, since argv holds pointers into them;
    // the program path also serves as argv[0].
    QList<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString &a : arguments)
        encoded.append(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace lirra::tool
