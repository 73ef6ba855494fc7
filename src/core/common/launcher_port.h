#pragma once
// Hands documents, addresses and programs to the desktop, and manual pages to the help window.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace lirra {

class LauncherPort {
public:
    virtual ~LauncherPort() = default;
    // Opens a local file or a web address with the desktop's default handler.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts an installed program, detached, without a shell. False, starting nothing, when the
    // program is not installed.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    // Shows a page of the program's manual (a page file name such as "repeater.md") in the
    // program's own help window.
    virtual void showManualPage(const QString &page) = 0;
};

} // namespace lirra
