#pragma once

// A program run as a process by the benchmarks that time a whole tool: its wall time from just
// before the process is created to its exit, the processor time it used (user and system, which a
// loaded machine disturbs less than the wall time), and its peak resident memory.

#include <chrono>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct ProgramRun {
    double seconds;
    double peakMiB;
    double cpuSeconds;
};

// The first argument is the program's path. Nothing when it cannot be started or does not exit
// with status 0.
inline std::optional<ProgramRun> runProgram(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const auto secondsOf = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return ProgramRun { elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024.0,
        secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime) };
}
