/*
 * Exported C entry of the media module: it dispatches a command name to its runner by exact string
 * comparison and returns 2 for any other name.
 */
#include "media_module.h"

#include <cstring>

extern "C" Q_DECL_EXPORT int lirraToolMediaCommand(const char *name, const QStringList *arguments)
{
    if (std::strcmp(name, "mci") == 0)
        return lirra::tool::runMci(*arguments);
    if (std::strcmp(name, "align") == 0)
        return lirra::tool::runAlign(*arguments);
    if (std::strcmp(name, "similarity") == 0)
        return lirra::tool::runSimilarity(*arguments);
    if (std::strcmp(name, "demo") == 0)
        return lirra::tool::runDemo(*arguments);
    return 2;
}
