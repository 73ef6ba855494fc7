#pragma once
// Sub-commands of lirra-tool. Each takes the arguments after its own name and returns the exit
// code: 0 on success, 1 with a one-line message on stderr on failure, 2 on a usage error.

#include "tool_output.h"

#include <QStringList>

namespace lirra {
struct CourseDecoding;
}

namespace lirra::tool {

int runLrt(const QStringList &arguments);
int runRtf(const QStringList &arguments);
int runYin(const QStringList &arguments);
int runPlan(const QStringList &arguments);
int runExport(const QStringList &arguments);
int runLaunch(const QStringList &arguments);
int runDict(const QStringList &arguments);
int runSubtitles(const QStringList &arguments);
int runDictation(const QStringList &arguments);
int runHard(const QStringList &arguments);
int runScores(const QStringList &arguments);

// Reads a course without upgrading it; false (message printed) when it cannot be read at all,
// a warning when it is cut short.
bool readCourseReporting(const QString &path, CourseDecoding *decoding);

// Runs a command of a media module (see media_module.h), loading the module and with it
// the media libraries only now. Exit code 1 with a message when the module cannot be loaded.
int runMediaCommand(const char *name, const QStringList &arguments);
// Hands the whole process to the picture module (stats --png), before any application object
// exists. Exit code 1 with a message when the module cannot be loaded.
int runPictureModule(int argc, char **argv);

} // namespace lirra::tool
