#include "tool_commands.h"

#include "media/media_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace lirra::tool {

int runMediaCommand(const char *name, const QStringList &arguments)
{
    // Beside the tool in a build tree, in <bin>/../lib/lirra once installed. Loaded for the rest of
    // the process: the media libraries' threads may outlive the command.
    const QDir bin(QCoreApplication::applicationDirPath());
    QString path = bin.filePath(QStringLiteral("lirra-tool-media.so"));
    if (!QFileInfo::exists(path))
        path = bin.filePath(QStringLiteral("../lib/lirra/lirra-tool-media.so"));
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
