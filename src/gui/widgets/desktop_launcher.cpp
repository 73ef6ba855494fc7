/*
 * Implements LauncherPort with QDesktopServices, QProcess and one HelpWindow that is made on first
 * use and reused for every page.
 */
#include "gui/widgets/desktop_launcher.h"

#include "gui/help/help_window.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace lirra::gui {

DesktopLauncher::DesktopLauncher(QWidget *owner) : m_owner(owner) {}

DesktopLauncher::~DesktopLauncher()
{
    // Without an owner the help window is this launcher's own.
    if (!m_owner)
        delete m_help;
}

bool DesktopLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    const QString executable = QStandardPaths::findExecutable(program);
    // A program that cannot be found returns false without any attempt to start it.
    if (executable.isEmpty())
        return false;
    return QProcess::startDetached(executable, arguments);
}

void DesktopLauncher::showManualPage(const QString &page)
{
    // The QPointer turns null if the window is deleted, so a new one is made on the next request.
    if (!m_help)
        m_help = new HelpWindow(HelpWindow::installedManual(), m_owner);
    m_help->showPage(page);
}

} // namespace lirra::gui
