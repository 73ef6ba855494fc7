#pragma once
// The entry routine: decides which main window opens.

#include "core/common/app_paths.h"
#include "core/common/settings_store.h"
#include "core/common/instance_guard.h"
#include "startup/media_factory.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

namespace lirra::realModule1 {

// The command-line tail as one string: the arguments after the program name joined by blanks,
// trimmed on both ends, neither split nor unquoted further.
QString commandLineTail(const QStringList &arguments);

// Where the demo material of this build or installation lies: <program folder>/../share/lirra/demo.
QString demoFolder();

// Creates the data folder with its sub-folders and copies the demo material from demoFolder into
// it (see copyDemoTree: nothing of the user's is overwritten, deleted demo files stay deleted; an
// untouched new-library template at the default library path is replaced by the demo library).
// Without a demo tree, the default library is made from the new-library template when missing.
// Nothing here stops the start: files that cannot be written are left out.
void prepareDataFolder(const AppPaths &paths, const QString &demoFolder);

// Names the process for the desktop before its first window is made: the desktop file name
// (matched on Wayland) and the instance part of the X11 window class (matched by the entry's
// StartupWMClass) are the entry's name, "lirra-learner" or "lirra-repeater"; the application
// name stays "lirra"; the window icon is the program's own.
void setDesktopIdentity(const QString &entry);

// With a tail: stores it as Startup/"filelrt", shows the repeater and starts its Timer6.
// Without one: returns null when another instance runs (the process ends at once), else shows
// the learner with its media from the factory and loads it. The window is shown maximised; the
// caller keeps it alive, and the paths, settings and factory outlive it.
std::unique_ptr<QMainWindow> Main(const QString &tail, const AppPaths &paths,
                                  const SettingsStore &settings, InstanceGuard &guard,
                                  const MediaFactory &media);

// A plain start found a learner running that did not answer (InstanceChannel): says so and waits
// for it to end. True once this process is the learner; false when the user gave up or another
// instance (a repeater) keeps the learner from starting. Needs the QApplication.
bool waitForSilentLearner(InstanceGuard &guard);

// The one way the program ends after its main window closed (by the user, or by a signal through
// the window's close): the window and its media are released, and should a sound library hang in
// that, the process ends all the same after a few seconds with exitCode. Everything is saved
// before, at the window's close.
int shutDown(std::unique_ptr<QMainWindow> window, int exitCode);

} // namespace lirra::realModule1
