#include "tool_commands.h"

#include "media_module.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace lirra::tool {

namespace {

// Resolves a module's entry. Beside the tool in a build tree, in <bin>/../lib/lirra once
// installed. Loaded for the rest of the process: the media libraries' threads may outlive the
// command. The tool's folder is read from the process itself, as no application object may
// exist yet.
QFunctionPointer moduleEntry(const QString &fileName, const char *entryName, QString *error)
{
    const QDir bin(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    QString path = bin.filePath(fileName);
    if (!QFileInfo::exists(path))
        path = bin.filePath(QStringLiteral("../lib/lirra/") + fileName);
    static QLibrary module;
    module.setFileName(path);
    const QFunctionPointer entry = module.resolve(entryName);
    if (!entry)
        *error = module.errorString();
    return entry;
}

} // namespace

int runMediaCommand(const char *name, const QStringList &arguments)
{
    const bool decodes = std::strcmp(name, "decode") == 0 || std::strcmp(name, "silence") == 0;
    const QString fileName = decodes ? QStringLiteral("lirra-tool-decode.so") : QStringLiteral("lirra-tool-media.so");
    QString error;
    auto *entry = reinterpret_cast<LirraToolMediaEntry *>(moduleEntry(fileName, LIRRA_TOOL_MEDIA_ENTRY, &error));
    if (!entry) {
        printError(QStringLiteral("the media commands are not available: %1\n").arg(error));
        return 1;
    }
    return entry(name, &arguments);
}

int runPictureModule(int argc, char **argv)
{
    QString error;
    auto *entry = reinterpret_cast<LirraToolPictureEntry *>(
        moduleEntry(QStringLiteral("lirra-tool-picture.so"), LIRRA_TOOL_PICTURE_ENTRY, &error));
    if (!entry) {
        printError(QStringLiteral("pictures are not available: %1\n").arg(error));
        return 1;
    }
    return entry(argc, argv);
}

} // namespace lirra::tool
