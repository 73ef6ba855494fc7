// measure_run PROGRAM [ARGUMENTS…]: runs PROGRAM as a whole process with its output thrown away
// and prints "WALL_MS PEAK_KB EXIT_CODE" (exit code -1: not started or no normal exit).
//
// The benchmarks start their programs through this small process, not themselves: Linux records
// the memory peak of the address space a process leaves at exec, so a program started straight
// from a large benchmark process would be charged with the benchmark's own memory. This runner
// links nothing beyond the C library and stays at a few hundred kilobytes.

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

namespace {

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure_run PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = monotonicMs();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (rc != 0 || wait4(pid, &status, 0, &usage) != pid) {
        std::printf("0 0 -1\n");
        return 0;
    }
    const double wallMs = monotonicMs() - start;
    std::printf("%.3f %ld %d\n", wallMs, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
