#pragma once
// Runs a program as a whole process, as a user starts it from a shell, and measures it from the
// outside the way /usr/bin/time does: wall time from spawn to exit, peak resident memory from
// wait4(). Standard output and error go to /dev/null.

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace lirra::bench {

struct ProcessFigures {
    int exitCode = -1; // -1 when it could not be started or did not exit normally
    double wallMs = 0;
    double peakMb = 0;
};

inline double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Started through measure_run (see there): a program spawned straight from this process would be
// charged with this process's memory peak.
inline ProcessFigures runWholeProcess(const QStringList &arguments)
{
    std::vector<QByteArray> bytes{QByteArrayLiteral(LIRRA_MEASURE_RUN)};
    for (const QString &a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    ProcessFigures f;
    int fds[2];
    if (pipe(fds) != 0)
        return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    QByteArray report;
    char chunk[256];
    for (ssize_t n; rc == 0 && (n = read(fds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, n);
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid)
        return f;
    const QList<QByteArray> fields = report.trimmed().split(' ');
    if (fields.size() != 3)
        return f;
    f.wallMs = fields[0].toDouble();
    f.peakMb = fields[1].toDouble() / 1024.0;
    f.exitCode = fields[2].toInt();
    return f;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace lirra::bench
