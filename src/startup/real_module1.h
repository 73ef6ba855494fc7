#pragma once
// The entry routine: decides which main window opens.

#include "core/common/app_paths.h"
#include "core/common/settings_store.h"
#include "startup/instance_guard.h"
#include "startup/media_factory.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>

namespace lirra::realModule1 {

// The command-line tail as one string: the arguments after the program name joined by blanks,
// trimmed on both ends, neither split nor unquoted further.
QString commandLineTail(const QStringList &arguments);

// Creates the data folder with its sub-folders and, when no library exists yet, the demo
// library at the default path (a copy of the new-library template).
void prepareDataFolder(const AppPaths &paths);

// With a tail: stores it as Startup/"filelrt", shows the repeater and starts its Timer6.
// Without one: returns null when another instance runs (the process ends at once), else shows
// the learner with its media from the factory and loads it. The window is shown maximised; the
// caller keeps it alive, and the paths, settings and factory outlive it.
std::unique_ptr<QMainWindow> Main(const QString &tail, const AppPaths &paths,
                                  const SettingsStore &settings, InstanceGuard &guard,
                                  const MediaFactory &media);

} // namespace lirra::realModule1
