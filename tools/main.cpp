#include "tool_commands.h"

#include <QCoreApplication>

namespace {

struct Command {
    const char *name;
    const char *usage;
    int (*run)(const QStringList &);
};

const Command commands[] = {
    {"lrt", "lrt new FILE | lrt dump FILE | lrt copy IN OUT", lirra::tool::runLrt},
    {"decode", "decode SOURCE TARGET.wav",
     [](const QStringList &a) { return lirra::tool::runMediaCommand("decode", a); }},
    {"rtf", "rtf text FILE | rtf normalize IN OUT", lirra::tool::runRtf},
    {"mci", "mci < COMMANDS  (one command string a line; \"sleep MS\" waits)",
     [](const QStringList &a) { return lirra::tool::runMediaCommand("mci", a); }},
    {"yin", "yin dump FILE | yin lessons FILE | yin resave FILE", lirra::tool::runYin},
    {"plan", "plan slots L | plan dump FILE", lirra::tool::runPlan},
    {"export", "export LIBRARY.lrt OUT.yin", lirra::tool::runExport},
};

int usage()
{
    QString text = QStringLiteral("usage: lirra-tool COMMAND ...\n");
    for (const Command &c : commands)
        text += QStringLiteral("  lirra-tool %1\n").arg(QLatin1String(c.usage));
    lirra::tool::printError(text);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return usage();
    for (const Command &c : commands) {
        if (arguments[1] == QLatin1String(c.name))
            return c.run(arguments.mid(2));
    }
    return usage();
}
