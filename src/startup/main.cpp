#include "startup/real_module1.h"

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
    // A second plain start ends before any window system work.
    if (tail.isEmpty() && !guard.registerSoleInstance())
        return 0;

    QApplication app(argc, argv);
    // libmpv needs C number formatting; QApplication sets the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("lirra"));
    QApplication::setQuitOnLastWindowClosed(true);
    // Lesson texts name 宋体 (SimSun); on this platform the Noto CJK serif face stands in for it.
    QFont::insertSubstitutions(SongTi, {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});

    realModule1::prepareDataFolder(paths, realModule1::demoFolder());
    const SettingsStore settings(paths.configFolder());
    const MediaFactory media;
    auto window = realModule1::Main(tail, paths, settings, guard, media);
    if (!window)
        return 0;
    return app.exec();
}
