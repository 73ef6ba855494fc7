#pragma once
// The desktop's sound settings, opened by "系统音量", "选择录音源" (repeater), the learner's
// "选择录音源" and the recorder's "使用Microphone（麦克风）进行录音": the one place that knows which
// programs can show them, in which order they are tried and what the user is told when none is
// installed.

#include <QList>
#include <QString>
#include <QStringList>

namespace lirra {

class LauncherPort;
class MessageSink;

// Which side of the sound settings to show first.
enum class SoundSettingsTab { Output, Input };

struct ProgramCommand {
    QString program;
    QStringList arguments;
    friend bool operator==(const ProgramCommand &, const ProgramCommand &) = default;
};

// The commands to try, in order: pavucontrol (the package the program recommends), then the
// sound panel of the desktop named in currentDesktop (XDG_CURRENT_DESKTOP: a colon-separated
// list such as "ubuntu:GNOME"; names compared without regard to case), then pavucontrol-qt,
// which works on any desktop. A panel of another desktop is never tried: it would start a
// foreign settings program.
QList<ProgramCommand> soundSettingsCommands(SoundSettingsTab tab, const QString &currentDesktop);

// Said when none of the commands could be started.
QString soundSettingsMissingMessage();

// Starts the first command of soundSettingsCommands that the launcher can start; when none can,
// shows soundSettingsMissingMessage through messages. True when a program was started.
bool openSoundSettings(LauncherPort &launcher, MessageSink &messages, SoundSettingsTab tab,
                       const QString &currentDesktop);
// The same for the desktop this process runs on ($XDG_CURRENT_DESKTOP).
bool openSoundSettings(LauncherPort &launcher, MessageSink &messages, SoundSettingsTab tab);

} // namespace lirra
