#pragma once
// What 帮助, 主页 and 下载 show: a page of the program's own manual ("Lirra宝典"), or a document
// or web address that the user stored in the settings, handed to the desktop.
//
// Stored values (application "mirlet", section "Startup"): "helpfile" (帮助 of both windows),
// "homepage" (主页 of both windows and the recorder's hidden "Web"), "downloadpage" (下载). A
// stored value is used only when it is an http(s) address or names an existing document; anything
// else (empty, a missing file, a folder, a program, a desktop entry, another kind of address)
// gives the manual's page, so a setting never starts a program.

#include <QString>
#include <QUrl>
#include <functional>

namespace lirra {

class LauncherPort;
class SettingsStore;

// The window 帮助 was pressed in.
enum class HelpCaller { Repeater, Learner };
enum class ProductPage { Home, Download };

// What a stored local path names.
enum class StoredFileKind { Missing, Document, Program };

struct ProgramPage {
    QString manualPage; // a page file of the manual (e.g. "repeater.md"); empty when address is set
    QUrl address;       // a web address or local document for the desktop
    friend bool operator==(const ProgramPage &, const ProgramPage &) = default;
};

using StoredFileKindOf = std::function<StoredFileKind(const QString &absolutePath)>;

// The manual pages the buttons fall back on.
QString helpManualPage(HelpCaller caller); // "repeater.md", "learner.md"
QString productManualPage(ProductPage page); // "about.md", "install.md"

// 帮助: the stored help path when usable (a relative path counts from dataFolder), else the
// manual page of the calling window.
ProgramPage helpPage(HelpCaller caller, const QString &storedHelpPath, const QString &dataFolder,
                     const StoredFileKindOf &kindOf);
// 主页 and 下载: the stored address when usable, else the manual's page about the program or on
// installing and updating.
ProgramPage productPage(ProductPage page, const QString &storedAddress, const QString &dataFolder,
                        const StoredFileKindOf &kindOf);

// The file system's answer: Missing for nothing there or a folder; Program for an executable file
// or a desktop entry (which a desktop's opener would run); Document otherwise.
StoredFileKind storedFileKindOnDisk(const QString &absolutePath);

// Shows page through the launcher: the manual in the program's help window, an address with the
// desktop's handler.
void showProgramPage(LauncherPort &launcher, const ProgramPage &page);

// The buttons' whole job: read the stored value, decide against the file system, show.
void showHelp(LauncherPort &launcher, const SettingsStore &settings, const QString &dataFolder, HelpCaller caller);
void showProductPage(LauncherPort &launcher, const SettingsStore &settings, const QString &dataFolder,
                     ProductPage page);

} // namespace lirra
