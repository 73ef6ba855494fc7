#include "startup/instance_channel.h"
#include "startup/desktop_session.h"
#include "startup/real_module1.h"
#include "startup/signal_close.h"
#include "startup/termination_signals.h"

#include "core/common/song_ti.h"

#include <QApplication>
#include <QFont>
#include <clocale>

int main(int argc, char **argv)
{
    using namespace lirra;
    const AppPaths paths = AppPaths::fromEnvironment();
    InstanceGuard guard(paths.instanceLockFolder());
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString tail = realModule1::commandLineTail(arguments);
    // A second plain start asks the learner that runs to come back and ends, before any window
    // system work; a repeater running keeps the learner from starting.
    bool learnerSilent = false;
    if (tail.isEmpty() && !guard.registerSoleInstance()) {
        if (!guard.soleInstanceRuns())
            return 0;
        const auto answer = InstanceChannel::askToShow(InstanceChannel::socketPath(paths.instanceLockFolder()), 1000);
        if (answer == InstanceChannel::Answer::Shown)
            return 0;
        learnerSilent = true;
    }

    desktopSession::requestDisplayPlatform();
    QApplication app(argc, argv);
    // libmpv needs C number formatting; QApplication sets the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("lirra"));
    QApplication::setApplicationVersion(QStringLiteral(LIRRA_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    desktopSession::installQtTranslations(app);
    // Lesson texts name 宋体 (SimSun); on this platform the Noto CJK serif face stands in for it.
    QFont::insertSubstitutions(SongTi, {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    // Before the media libraries start: SDL keeps handlers it finds in place.
    TerminationSignals terminationSignals;
    SignalClose signalClose(terminationSignals, std::chrono::milliseconds(500));

    if (learnerSilent && !realModule1::waitForSilentLearner(guard))
        return 0;
    realModule1::prepareDataFolder(paths, realModule1::demoFolder());
    const SettingsStore settings(paths.configFolder());
    const MediaFactory media;
    auto window = realModule1::Main(tail, paths, settings, guard, media);
    if (!window)
        return 0;
    if (!signalClose.attach(window.get()))
        return 0;
    const int exitCode = app.exec();
    return realModule1::shutDown(std::move(window), exitCode);
}
