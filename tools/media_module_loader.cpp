#include "tool_commands.h"

#include "media/media_module.h"

#include <QCoreApplication>
#include <QLibrary>

namespace lirra::tool {

int runMediaCommand(const char *name, const QStringList &arguments)
{
    // Loaded for the rest of the process: the media libraries' threads may outlive the command.
    static QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/lirra-tool-media.so"));
    auto *entry = reinterpret_cast<LirraToolMediaEntry *>(module.resolve(LIRRA_TOOL_MEDIA_ENTRY));
    if (!entry) {
        printError(QStringLiteral("the media commands are not available: %1\n").arg(module.errorString()));
        return 1;
    }
    return entry(name, &arguments);
}

} // namespace lirra::tool
