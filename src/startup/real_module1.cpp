/*
 * Carries out the start-up steps main calls. It reads the command-line tail, prepares the data
 * folder and names the process for the desktop. It builds the main window, waits out an
 * unresponsive learner and ends with a bounded teardown. Main takes the repeater path when a tail
 * is given. Otherwise it takes the learner path, which needs the sole-instance registration. That
 * path then listens on an InstanceChannel so later plain starts can bring the window back.
 */
#include "startup/real_module1.h"

#include "core/common/demo_tree_copy.h"
#include "core/repeater/text_library.h"
#include "gui/common/window_placement.h"
#include "gui/common/message_box_sink.h"
#include "gui/learner/learner_window.h"
#include "gui/repeater/repeater_window.h"
#include "startup/instance_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace lirra::realModule1 {

QString commandLineTail(const QStringList &arguments)
{
    // mid(1) drops the program name. With no further arguments the tail is empty, which Main
    // treats as the learner start.
    return arguments.mid(1).join(QLatin1Char(' ')).trimmed();
}

QString demoFolder()
{
    // cleanPath resolves "..": a program in /usr/bin gives /usr/share/lirra/demo.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lirra/demo"));
}

void prepareDataFolder(const AppPaths &paths, const QString &demoFolder)
{
    paths.ensureFolders();
    const QString library = QDir(paths.dataFolder()).relativeFilePath(paths.defaultLibraryPath());
    const DemoCopyReport report = copyDemoTree(demoFolder, paths.dataFolder(), {{library, libraryTemplate()}});
    if (!report.treeFound && !QFileInfo::exists(paths.defaultLibraryPath()))
        TextLibrary::createLibrary(paths.defaultLibraryPath());
}

void setDesktopIdentity(const QString &entry)
{
    QGuiApplication::setDesktopFileName(entry);
    // The X11 window class's instance part; the xcb platform reads it when the first window is
    // made. The application name stays "lirra", the name accessibility tools know the program by.
    qputenv("RESOURCE_NAME", entry.toLocal8Bit());
    // An icon already set is kept. Otherwise the three bundled sizes are added for the desktop to
    // choose from.
    if (QGuiApplication::windowIcon().isNull()) {
        QIcon icon;
        for (int size : {32, 64, 256})
            icon.addFile(QStringLiteral(":/lirra/icons/lirra-%1.png").arg(size), QSize(size, size));
        QGuiApplication::setWindowIcon(icon);
    }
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
    // A member of the subclass, so it is destroyed after the destructor's unload but before the
    // LearnerWindow base.
    gui::MessageBoxSink m_sink;
};
} // namespace

std::unique_ptr<QMainWindow> Main(const QString &tail, const AppPaths &paths,
                                  const SettingsStore &settings, InstanceGuard &guard,
                                  const MediaFactory &media)
{
    if (!tail.isEmpty()) {
        // The repeater registers as an ordinary instance, not the sole one; while it runs, a
        // learner cannot start.
        guard.registerInstance();
        settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("filelrt"), tail);
        setDesktopIdentity(QStringLiteral("lirra-repeater"));
        RepeaterWindow::Ports ports;
        ports.clipPlayer = media.createClipPlayer();
        ports.decoder = media.createMp3Decoder();
        ports.mixer = media.createMixer();
        // The factory is captured by reference, so it must outlive the window; the scratch folder
        // is captured by value.
        ports.makeCommands = [&media, scratch = paths.cacheFolder()] { return media.createCommandInterpreter(scratch); };
        ports.makeVoice = [&media] { return media.createSentenceSynthesizer(); };
        ports.openSound = [&media](const QString &source, QString *error) { return media.openPcmStream(source, error); };
        ports.spectrum = media.spectrumFactory();
        ports.makeVideoSurface = [&media](ClipPlayer &player, QWidget *parent) {
            return media.createVideoSurface(player, parent);
        };
        auto window = std::make_unique<RepeaterWindow>(paths, settings, std::move(ports));
        showMaximisedWindow(window.get());
        window->Timer6()->start();
        return window;
    }
    // Without a tail the learner must be the sole instance; if not, nullptr ends the process with
    // no window.
    if (!guard.registerSoleInstance())
        return nullptr;
    setDesktopIdentity(QStringLiteral("lirra-learner"));
    auto window = std::make_unique<LearnerMainWindow>(
        paths, settings,
        LearnerMedia{media.createMultimediaControl(), media.createSpeechVoice(), media.createMixer(),
                     media.createMp3Decoder(), media.createMultimediaControl()});
    showMaximisedWindow(window.get());
    // A second start asks this window to come back instead of starting another learner.
    auto *channel = new InstanceChannel(window.get());
    // The learner runs whether or not listen succeeds. The channel is a child of the window and
    // goes with it.
    channel->listen(InstanceChannel::socketPath(paths.instanceLockFolder()));
    QObject::connect(channel, &InstanceChannel::showRequested, window.get(), &LearnerWindow::bringBack);
    // Loading comes after showing, so the window is on screen while it loads.
    window->load();
    return window;
}

bool waitForSilentLearner(InstanceGuard &guard)
{
    QMessageBox box(QMessageBox::Information, LearnerSession::MessageTitle,
                    QStringLiteral("Lirra之音已经在运行，但没有响应。\n等它退出后，本程序会接着启动。"));
    box.setStandardButtons(QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("退出"));
    QTimer poll;
    poll.setInterval(250);
    // Every 250 ms: once this process gets the sole registration the box ends with Ok. If the
    // learner is gone yet registration still fails, another instance holds it, and the box ends
    // with Cancel.
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        if (guard.registerSoleInstance())
            box.done(QMessageBox::Ok);
        else if (!guard.soleInstanceRuns())
            box.done(QMessageBox::Cancel); // the learner is gone, another instance runs
    });
    poll.start();
    // The relabelled Cancel button and the poll's Cancel both give false.
    return box.exec() == QMessageBox::Ok;
}

int shutDown(std::unique_ptr<QMainWindow> window, int exitCode)
{
    // The timer thread starts before the window is released. If the release hangs, _Exit ends the
    // process after 5 s with exitCode, skipping destructors and exit handlers. If the release
    // finishes, main returns first.
    std::thread([exitCode] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(exitCode);
    }).detach();
    window.reset();
    return exitCode;
}

} // namespace lirra::realModule1
