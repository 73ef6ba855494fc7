#pragma once
// Tells whether another instance of the program runs. Every instance holds a shared lock on
// "instances.lock" for its lifetime; a start that must be the only one (the learner) first takes
// "sole.lock" exclusively and then checks that no instance holds "instances.lock". The kernel
// drops the locks when a process ends, also when it crashes, so no stale lock blocks a start.
// Lock files are opened close-on-exec, so programs started from the window do not inherit them.

#include <QString>

namespace lirra {

class InstanceGuard {
public:
    explicit InstanceGuard(QString lockFolder);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // Registers this process as a running instance; several may run side by side.
    // False only when the lock file cannot be made (the start goes on all the same).
    bool registerInstance();

    // Registers this process as the only instance. False when any other instance (sole or not)
    // runs, or a sole start is deciding at the same moment.
    bool registerSoleInstance();

    // True when any instance runs (or a sole start is deciding at this moment). For a process
    // that registered nothing (what this guard holds counts as running). Registers nothing; an
    // instance that starts right after the answer is not seen.
    bool anyInstanceRuns() const;

    // True when a sole instance (the learner) runs, or a sole start is deciding at this moment.
    bool soleInstanceRuns() const;

    // Releases everything this guard holds.
    void release();

private:
    int openLockFile(const char *name) const;
    // Probes a lock file: true when another open file description holds a lock on it.
    bool isLockHeld(const char *name) const;

    QString m_folder;
    int m_instanceFd = -1;
    int m_soleFd = -1;
};

} // namespace lirra
