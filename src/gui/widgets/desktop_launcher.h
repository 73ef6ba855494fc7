#pragma once
// Opens documents and addresses with the desktop's handlers, starts installed programs and shows
// the manual in the help window of the window it serves.

#include "core/common/launcher_port.h"
#include "gui/help/help_window.h"

#include <QPointer>

namespace lirra::gui {

class DesktopLauncher : public LauncherPort {
public:
    // owner: the window whose help window this launcher opens (made on first use, closed with
    // the owner).
    explicit DesktopLauncher(QWidget *owner = nullptr);
    ~DesktopLauncher() override;

    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    void showManualPage(const QString &page) override;

    HelpWindow *helpWindow() const { return m_help; }

private:
    QWidget *m_owner;
    QPointer<HelpWindow> m_help;
};

} // namespace lirra::gui
