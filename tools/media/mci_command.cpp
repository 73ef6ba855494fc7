// lirra-tool mci: sends command strings read from standard input, one a line, through the
// command-string interpreter over the real sound devices and prints, for each, the result code,
// a tab and the return text. "sleep MS" lets the devices run for MS milliseconds.

#include "media_module.h"

#include "core/common/app_paths.h"
#include "core/recorder/mci_interpreter.h"
#include "startup/media_factory.h"
#include "tool_output.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <string>

namespace lirra::tool {

namespace {

bool readLine(QString *line)
{
    std::string bytes;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
        bytes.push_back(char(c));
    if (c == EOF && bytes.empty())
        return false;
    *line = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).trimmed();
    return true;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int runMci(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        printError(QStringLiteral("usage: lirra-tool mci < COMMANDS\n"));
        return 2;
    }
    QString scratch = AppPaths::fromEnvironment().cacheFolder();
    if (!QDir().mkpath(scratch))
        scratch = QDir::tempPath();
    const MediaFactory factory;
    MciInterpreter mci({[&factory] { return factory.createWaveDevice(); },
                        [&factory] { return factory.createSequencer(); }},
                       scratch);
    QString line;
    while (readLine(&line)) {
        QCoreApplication::processEvents();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("sleep "), Qt::CaseInsensitive)) {
            bool ok = false;
            const int ms = line.mid(6).trimmed().toInt(&ok);
            if (!ok || ms < 0) {
                printError(QStringLiteral("sleep takes milliseconds: %1\n").arg(line));
                continue;
            }
            runEventsFor(ms);
            continue;
        }
        QString answer;
        const quint32 result = mci.mciSendString(line, &answer);
        printOut(QStringLiteral("%1\t%2\n").arg(result).arg(answer));
    }
    mci.mciSendString(QStringLiteral("close all"), nullptr);
    return 0;
}

} // namespace lirra::tool
