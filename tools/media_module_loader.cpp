#include "tool_commands.h"

#include "media_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace lirra::tool {

int runMediaCommand(const char *name, const QStringList &arguments)
{
    const bool decodes = std::strcmp(name, "decode") == 0 || std::strcmp(name, "silence") == 0;
    const QString fileName = decodes ? QStringLiteral("lirra-tool-decode.so") : QStringLiteral("lirra-tool-media.so");
    // Beside the tool in a build tree, in <bin>/../lib/lirra once installed. Loaded for the rest of
    // the process: the media libraries' threads may outlive the command.
    const QDir bin(QCoreApplication::applicationDirPath());
    QString path = bin.filePath(fileName);
    if (!QFileInfo::exists(path))
        path = bin.filePath(QStringLiteral("../lib/lirra/") + fileName);
    static QLibrary module;
    module.setFileName(path);
    auto *entry = reinterpret_cast<LirraToolMediaEntry *>(module.resolve(LIRRA_TOOL_MEDIA_ENTRY));
    if (!entry) {
        printError(QStringLiteral("the media commands are not available: %1\n").arg(module.errorString()));
        return 1;
    }
    return entry(name, &arguments);
}

} // namespace lirra::tool
