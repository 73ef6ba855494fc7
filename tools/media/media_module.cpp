#include "media_module.h"

#include <cstring>

extern "C" Q_DECL_EXPORT int lirraToolMediaCommand(const char *name, const QStringList *arguments)
{
    struct Command {
        const char *name;
        int (*run)(const QStringList &);
    };
    static const Command commands[] = {
        {"decode", lirra::tool::runDecode},
        {"mci", lirra::tool::runMci},
        {"demo", lirra::tool::runDemo},
        {"silence", lirra::tool::runSilence},
    };
    for (const Command &c : commands) {
        if (std::strcmp(name, c.name) == 0)
            return c.run(*arguments);
    }
    return 2;
}
