#pragma once
// Runs the lirra-tool binary, for tests of the command-line face.

#include "support/file_bytes.h"
#include "test_paths.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace lirra::test {

struct ToolRun {
    int exitCode = -1; // -1 when the tool did not finish within 30 s
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(LIRRA_TOOL), arguments);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    ToolRun r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace lirra::test
