#include "startup/real_module1.h"

#include "core/repeater/text_library.h"
#include "gui/common/window_placement.h"
#include "gui/common/message_box_sink.h"
#include "gui/learner/learner_window.h"
#include "gui/repeater/repeater_window.h"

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

namespace {
// The learner and the message boxes it shows; the sink lives as long as the window.
class LearnerMainWindow : public LearnerWindow {
public:
    LearnerMainWindow(const AppPaths &paths, const SettingsStore &settings, LearnerMedia media)
        : LearnerWindow(paths, settings, std::move(media), m_sink), m_sink(this, LearnerSession::MessageTitle)
    {
    }
    // The last save may have something to tell while the sink still exists.
    ~LearnerMainWindow() override { session().unload(); }

private:
    gui::MessageBoxSink m_sink;
};
} // namespace

std::unique_ptr<QMainWindow> Main(const QString &tail, const AppPaths &paths,
                                  const SettingsStore &settings, InstanceGuard &guard,
                                  const MediaFactory &media)
{
    if (!tail.isEmpty()) {
        guard.registerInstance();
        settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("filelrt"), tail);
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
    auto window = std::make_unique<LearnerMainWindow>(
        paths, settings,
        LearnerMedia{media.createMultimediaControl(), media.createSpeechVoice(), media.createMixer()});
    showMaximisedWindow(window.get());
    window->load();
    return window;
}

} // namespace lirra::realModule1
