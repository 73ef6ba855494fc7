/*
 * Exported C entry point that runs the decode or silence command by name and returns 2 for any
 * other name.
 */
#include "media_module.h"

#include <cstring>

extern "C" Q_DECL_EXPORT int lirraToolMediaCommand(const char *name, const QStringList *arguments)
{
    if (std::strcmp(name, "decode") == 0)
        return lirra::tool::runDecode(*arguments);
    if (std::strcmp(name, "silence") == 0)
        return lirra::tool::runSilence(*arguments);
    return 2;
}
