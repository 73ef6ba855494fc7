#pragma once
// Records what would be opened or started.

#include "core/common/launcher_port.h"

namespace lirra::test {

class FakeLauncher : public LauncherPort {
public:
    bool openUrl(const QUrl &url) override
    {
        calls << QStringLiteral("open ") + url.toString();
        return opens;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        calls << QStringLiteral("start ") + program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        if (!installedPrograms.isEmpty())
            return installedPrograms.contains(program);
        return installed;
    }
    void showManualPage(const QString &page) override { calls << QStringLiteral("manual ") + page; }

    bool installed = true;
    bool opens = true; // whether the desktop has a handler for what is opened
    QStringList installedPrograms; // when not empty: only these start, whatever installed says
    QStringList calls;
};

} // namespace lirra::test
