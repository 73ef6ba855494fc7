/*
 * Resolves the stored settings for the help, home page and download buttons into either a web
 * address, a local document or a page of the manual, and shows the result through the launcher.
 * The pure functions helpPage and productPage take the file-system check as a parameter. showHelp
 * and showProductPage bind it to storedFileKindOnDisk and read the value from the settings.
 */
#include "core/desktop/program_page.h"

#include "core/common/launcher_port.h"
#include "core/common/settings_store.h"
#include "core/common/web_address.h"

#include <QDir>
#include <QFileInfo>

namespace lirra {

namespace {

// The stored value as something the desktop may open, or an empty address.
QUrl usableStoredAddress(const QString &stored, const QString &dataFolder, const StoredFileKindOf &kindOf)
{
    // Trimmed first; an empty or all-space value gives no address, so the manual page is used.
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    // A web address is accepted before any path handling.
    if (const auto web = webAddress(text))
        return *web;
    QString path = text;
    // A file: URL counts only if it parses and names a local file; its path then goes through the
    // same checks as a plain path.
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(text);
        if (!url.isValid() || !url.isLocalFile())
            return {};
        path = url.toLocalFile();
    } else if (text.contains(QLatin1String("://"))) {
        return {}; // another kind of address
    }
    // A relative path is resolved against the data folder. For example, "help/guide.pdf" with
    // "/home/u/data" becomes "/home/u/data/help/guide.pdf". Without a data folder, a relative path
    // is not used.
    if (QDir::isRelativePath(path)) {
        if (dataFolder.isEmpty())
            return {};
        path = QDir(dataFolder).filePath(path);
    }
    path = QDir::cleanPath(path);
    // Without a kindOf check nothing local is used, and only Document passes; Missing and Program
    // fall back to the manual.
    if (!kindOf || kindOf(path) != StoredFileKind::Document)
        return {};
    return QUrl::fromLocalFile(path);
}

ProgramPage pageOr(const QUrl &address, const QString &manualPage)
{
    // Exactly one field is set: the manual page when there is no address, the address otherwise.
    if (address.isEmpty())
        return {manualPage, {}};
    return {{}, address};
}

} // namespace

QString helpManualPage(HelpCaller caller)
{
    return caller == HelpCaller::Repeater ? QStringLiteral("repeater.md") : QStringLiteral("learner.md");
}

QString productManualPage(ProductPage page)
{
    return page == ProductPage::Home ? QStringLiteral("about.md") : QStringLiteral("install.md");
}

ProgramPage helpPage(HelpCaller caller, const QString &storedHelpPath, const QString &dataFolder,
                     const StoredFileKindOf &kindOf)
{
    return pageOr(usableStoredAddress(storedHelpPath, dataFolder, kindOf), helpManualPage(caller));
}

ProgramPage productPage(ProductPage page, const QString &storedAddress, const QString &dataFolder,
                        const StoredFileKindOf &kindOf)
{
    return pageOr(usableStoredAddress(storedAddress, dataFolder, kindOf), productManualPage(page));
}

StoredFileKind storedFileKindOnDisk(const QString &absolutePath)
{
    const QFileInfo info(absolutePath);
    if (!info.exists() || info.isDir())
        return StoredFileKind::Missing;
    // An executable file or a ".desktop" suffix (in any letter case) counts as a program whatever
    // its contents.
    if (info.isExecutable() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return StoredFileKind::Program;
    return StoredFileKind::Document;
}

void showProgramPage(LauncherPort &launcher, const ProgramPage &page)
{
    // A non-empty manual page wins; otherwise the address goes to the desktop.
    if (!page.manualPage.isEmpty())
        launcher.showManualPage(page.manualPage);
    else
        launcher.openUrl(page.address);
}

namespace {
QString startupSetting(const SettingsStore &settings, const char *key)
{
    // All three stored values live under application "mirlet", section "Startup".
    return settings.get(QStringLiteral("mirlet"), QStringLiteral("Startup"), QString::fromLatin1(key));
}
} // namespace

void showHelp(LauncherPort &launcher, const SettingsStore &settings, const QString &dataFolder, HelpCaller caller)
{
    showProgramPage(launcher, helpPage(caller, startupSetting(settings, "helpfile"), dataFolder, storedFileKindOnDisk));
}

void showProductPage(LauncherPort &launcher, const SettingsStore &settings, const QString &dataFolder,
                     ProductPage page)
{
    const char *key = page == ProductPage::Home ? "homepage" : "downloadpage";
    showProgramPage(launcher, productPage(page, startupSetting(settings, key), dataFolder, storedFileKindOnDisk));
}

} // namespace lirra
