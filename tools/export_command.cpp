/*
 * Reads a text library and writes it out as a course file; exit status 2 means a wrong argument
 * count, 1 a read or write failure, 0 success.
 */
#include "tool_commands.h"

#include "core/learner/course_export.h"
#include "core/repeater/text_library.h"

namespace lirra::tool {

int runExport(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        printError(QStringLiteral("usage: lirra-tool export LIBRARY.lrt OUT.yin\n"));
        return 2;
    }
    TextLibrary library;
    // The path must be set before load, which reads from it.
    library.setCurrentPath(arguments[0]);
    QString error;
    if (!library.load(&error)) {
        printError(QStringLiteral("%1: cannot read text library: %2\n").arg(arguments[0], error));
        return 1;
    }
    if (!exportCourse(library, arguments[1], &error)) {
        printError(QStringLiteral("%1: cannot write: %2\n").arg(arguments[1], error));
        return 1;
    }
    return 0;
}

} // namespace lirra::tool
