#pragma once
// Opens documents and addresses with the desktop's handlers and starts installed programs.

#include "core/common/launcher_port.h"

namespace lirra::gui {

class DesktopLauncher : public LauncherPort {
public:
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};

} // namespace lirra::gui
