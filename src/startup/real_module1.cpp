#include "startup/real_module1.h"

#include "core/repeater/text_library.h"
#include "gui/common/window_placement.h"
#include "gui/learner/goodgirl.h"
#include "gui/repeater/repeater_window.h"
#include "startup/media_factory.h"

#include <QFileInfo>
#include <QTimer>

namespace lirra::realModule1 {

QString commandLineTail(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' ')).trimmed();
}

void prepareDataFolder(const AppPaths &paths)
{
    paths.ensureFolders();
    if (!QFileInfo::exists(paths.defaultLibraryPath()))
        TextLibrary::createLibrary(paths.defaultLibraryPath());
}

std::unique_ptr<QMainWindow> Main(const QString &tail, const AppPaths &paths,
                                  const SettingsStore &settings, InstanceGuard &guard)
{
    if (!tail.isEmpty()) {
        guard.registerInstance();
        settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("filelrt"), tail);
        const MediaFactory media;
        RepeaterWindow::Ports ports;
        ports.clipPlayer = media.createClipPlayer();
        ports.mixer = media.createMixer();
        auto window = std::make_unique<RepeaterWindow>(paths, settings, std::move(ports));
        showMaximisedWindow(window.get());
        window->Timer6()->start();
        return window;
    }
    if (!guard.registerSoleInstance())
        return nullptr;
    auto window = std::make_unique<goodgirl>();
    showMaximisedWindow(window.get());
    return window;
}

} // namespace lirra::realModule1
