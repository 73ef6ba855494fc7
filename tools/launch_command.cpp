/*
 * Opens the learner or the repeater from the command line through DesktopEntryLauncher, with a
 * starter that replaces this process with the started program.
 */
#include "tool_commands.h"

#include "core/common/desktop_entry_launcher.h"
#include "core/common/instance_guard.h"
#include "exec_program_starter.h"

#include <QCoreApplication>

namespace lirra::tool {

int runLaunch(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.size() > 2) {
        printError(QStringLiteral("usage: lirra-tool launch learner|repeater [FILE]\n"));
        return 2;
    }
    const AppPaths paths = AppPaths::fromEnvironment();
    ExecProgramStarter starter;
    // The guard is used only as a probe: the launcher asks it, through the lambda, whether any
    // instance already runs.
    const InstanceGuard probe(paths.instanceLockFolder());
    DesktopEntryLauncher launcher(paths, SettingsStore(paths.configFolder()), starter,
                             QCoreApplication::applicationDirPath() + QStringLiteral("/lirra"),
                             [&probe] { return probe.anyInstanceRuns(); },
                             [](const QString &line) { printError(line + QLatin1Char('\n')); });
    return launcher.launch(arguments[0], arguments.value(1));
}

} // namespace lirra::tool
