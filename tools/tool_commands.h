#pragma once
// Sub-commands of lirra-tool. Each takes the arguments after its own name and returns the exit
// code: 0 on success, 1 with a one-line message on stderr on failure, 2 on a usage error.

#include <QStringList>

namespace lirra::tool {

int runLrt(const QStringList &arguments);
int runDecode(const QStringList &arguments);
int runRtf(const QStringList &arguments);
int runMci(const QStringList &arguments);
int runYin(const QStringList &arguments);
int runPlan(const QStringList &arguments);
int runExport(const QStringList &arguments);
int runDemo(const QStringList &arguments);
int runLaunch(const QStringList &arguments);

// Prints text to stdout / stderr as UTF-8.
void printOut(const QString &text);
void printError(const QString &text);

} // namespace lirra::tool
