#pragma once
// What the desktop entries run: "launch learner|repeater [FILE]" turns a double-clicked file into
// the settings and the command line that make the program open it.
//
// - A text library (.lrt): its absolute path becomes mirlet/Startup/"reallrt" and the program
//   starts with the path as its argument (an argument opens the repeater, whose start-up tick
//   opens "reallrt" at node 1).
// - A course (.yin) in the course folder, while no instance runs: its position in the course list
//   becomes tavo/"bookboot"/"file1" and the program starts without an argument (the learner
//   opens that course). While an instance runs the setting is left alone: a running learner would
//   save its records into whichever course "file1" names when the user picks another course.
// - Any other course: the program starts without an argument, unchanged, and a line says why.
// - No file: the learner starts without an argument, the repeater with the argument "repeater".
// A file that is missing, a folder, of another kind, or that cannot be read as its kind: a
// message, no setting written, nothing started.

#include "core/common/app_paths.h"
#include "core/common/program_starter.h"
#include "core/common/settings_store.h"

#include <QString>
#include <functional>

namespace lirra {

class DesktopEntryLauncher {
public:
    // say receives each message line as it arises (before the program is started).
    DesktopEntryLauncher(AppPaths paths, SettingsStore settings, ProgramStarter &starter, QString program,
                    std::function<bool()> anyInstanceRuns, std::function<void(const QString &)> say);

    // window: "learner" or "repeater"; file: empty when the entry was opened without one.
    // Returns only when nothing was started: 1 after a message, 2 for an unknown window.
    int launch(const QString &window, const QString &file);

private:
    int start(const QStringList &arguments);
    int refuse(const QString &why);
    int openLibrary(const QString &path);
    int openCourse(const QString &path);

    AppPaths m_paths;
    SettingsStore m_settings;
    ProgramStarter &m_starter;
    QString m_program;
    std::function<bool()> m_anyInstanceRuns;
    std::function<void(const QString &)> m_say;
};

} // namespace lirra
