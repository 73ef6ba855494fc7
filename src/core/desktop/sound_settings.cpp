/*
 * Chooses and starts a program that shows the desktop's sound settings on its output or input
 * page. soundSettingsCommands orders the candidates: pavucontrol first, then the panel of each
 * desktop named in XDG_CURRENT_DESKTOP in that variable's order, and pavucontrol-qt last.
 * openSoundSettings tries them through the launcher until one starts. When none starts, it shows a
 * message asking the user to install pavucontrol.
 */
#include "core/desktop/sound_settings.h"

#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"

namespace lirra {

namespace {

// pavucontrol and pavucontrol-qt number their tabs alike: 3 output devices, 4 input devices.
QString pavucontrolTab(SoundSettingsTab tab)
{
    return tab == SoundSettingsTab::Output ? QStringLiteral("--tab=3") : QStringLiteral("--tab=4");
}

// The sound panels of the desktops Debian ships, by the name the desktop puts into
// XDG_CURRENT_DESKTOP (lower case).
QList<ProgramCommand> desktopPanel(const QString &desktop, SoundSettingsTab tab)
{
    // Only MATE's panel opens on a page chosen by the tab; the other desktops' panels open on
    // their sound page.
    const bool input = tab == SoundSettingsTab::Input;
    if (desktop == QLatin1String("gnome") || desktop == QLatin1String("unity"))
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}}};
    if (desktop == QLatin1String("budgie"))
        return {{QStringLiteral("budgie-control-center"), {QStringLiteral("sound")}}};
    // KDE gets two commands to try, systemsettings and then systemsettings5, each with the same
    // module.
    if (desktop == QLatin1String("kde"))
        return {{QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
                {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_pulseaudio")}}};
    if (desktop == QLatin1String("mate"))
        return {{QStringLiteral("mate-volume-control"),
                 {input ? QStringLiteral("--page=input") : QStringLiteral("--page=output")}}};
    if (desktop == QLatin1String("x-cinnamon") || desktop == QLatin1String("cinnamon"))
        return {{QStringLiteral("cinnamon-settings"), {QStringLiteral("sound")}}};
    return {};
}

} // namespace

QList<ProgramCommand> soundSettingsCommands(SoundSettingsTab tab, const QString &currentDesktop)
{
    QList<ProgramCommand> commands{{QStringLiteral("pavucontrol"), {pavucontrolTab(tab)}}};
    // Each entry of the colon-separated list is trimmed and lower-cased before matching. For
    // example, "ubuntu:GNOME" gives pavucontrol, then gnome-control-center sound, then
    // pavucontrol-qt.
    for (const QString &name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const ProgramCommand &panel : desktopPanel(name.trimmed().toLower(), tab)) {
            // Skips a command already listed, so "GNOME:Unity" adds gnome-control-center only
            // once.
            if (!commands.contains(panel))
                commands << panel;
        }
    }
    commands << ProgramCommand{QStringLiteral("pavucontrol-qt"), {pavucontrolTab(tab)}};
    return commands;
}

QString soundSettingsMissingMessage()
{
    return QStringLiteral("没有找到声音设置程序。请安装 pavucontrol 软件包"
                          "（在终端中输入：sudo apt install pavucontrol），然后再试一次。");
}

bool openSoundSettings(LauncherPort &launcher, MessageSink &messages, SoundSettingsTab tab,
                       const QString &currentDesktop)
{
    for (const ProgramCommand &command : soundSettingsCommands(tab, currentDesktop)) {
        // The first command the launcher reports as started ends the search; the order above is
        // the order of preference.
        if (launcher.startProgram(command.program, command.arguments))
            return true;
    }
    messages.showMessage(soundSettingsMissingMessage(), QString(), MessageIcon::Information);
    return false;
}

bool openSoundSettings(LauncherPort &launcher, MessageSink &messages, SoundSettingsTab tab)
{
    // Reads the desktop names from the process environment at call time.
    return openSoundSettings(launcher, messages, tab, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace lirra
