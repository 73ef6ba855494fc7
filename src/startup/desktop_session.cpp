/*
 * Fits the process into the desktop session. requestDisplayPlatform only sets QT_QPA_PLATFORM, so
 * it must run before QApplication is built. installQtTranslations runs after, since the
 * application owns and installs the translator.
 */
#include "startup/desktop_session.h"

#include "core/desktop/display_platform.h"
#include "core/desktop/qt_translation_choice.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace lirra::desktopSession {

void requestDisplayPlatform()
{
    DisplayEnvironment environment{qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"),
                                   qEnvironmentVariable("QT_QPA_PLATFORM"), false};
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    // Whether xcb is available is judged by its plugin library's presence in Qt's plugin folder.
    environment.xcbPluginInstalled = QFileInfo::exists(plugins.filePath(QStringLiteral("platforms/libqxcb.so")));
    const QString platform = platformToRequest(environment);
    // An empty choice leaves QT_QPA_PLATFORM as it was.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
}

bool installQtTranslations(QApplication &app)
{
    const QString locale = qtTranslationLocale({qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                                                qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG")});
    if (locale.isEmpty())
        return false;
    // Parented to app so it lives as long as the application; a failed load deletes it at once.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace lirra::desktopSession
