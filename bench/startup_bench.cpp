// Start to first frame: starts the real program and a bare Qt window alternately, each as a new
// process, and times from just before the process is created to its first frame painted and
// flushed (reported by first_frame_probe.cpp). Also reads each process's peak resident memory.
//
//   orvelan_startup_bench [PAIRS [WARM_UP_PAIRS]]
//
// Runs on the X display when there is one (DISPLAY set), otherwise on the offscreen platform.
#include "bench/statistics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct StartupSample {
    double millisecondsToFirstFrame = 0;
    double peakResidentMiB = 0;
};

std::optional<StartupSample> startOnce(const char* program, const std::string& platform)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);

    std::vector<std::string> environment { "QT_QPA_PLATFORM=" + platform };
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = { name.data(), nullptr };

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return std::nullopt;
    }

    std::string report;
    char buffer[256];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(output[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);

    long long firstFrame = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(report.c_str(), "first-frame %lld", &firstFrame) != 1)
        return std::nullopt;
    const auto started
        = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return StartupSample { static_cast<double>(firstFrame - started) / 1e6,
        static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

} // namespace

int main(int argc, char* argv[])
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 40;
    const int warmUpPairs = argc > 2 ? std::atoi(argv[2]) : 5;
    const char* display = std::getenv("DISPLAY");
    const std::string platform = display && *display ? "xcb" : "offscreen";

    std::vector<double> realTimes, bareTimes, timeRatios, realMemory, bareMemory, memoryRatios;
    for (int pair = -warmUpPairs; pair < pairs; ++pair) {
        const auto real = startOnce(ORVELAN_FIRST_FRAME_PROGRAM, platform);
        const auto bare = startOnce(BARE_FIRST_FRAME_PROGRAM, platform);
        if (!real || !bare) {
            std::fprintf(stderr, "a probe did not report its first frame\n");
            return 1;
        }
        if (pair < 0)
            continue;
        realTimes.push_back(real->millisecondsToFirstFrame);
        bareTimes.push_back(bare->millisecondsToFirstFrame);
        timeRatios.push_back(real->millisecondsToFirstFrame / bare->millisecondsToFirstFrame);
        realMemory.push_back(real->peakResidentMiB);
        bareMemory.push_back(bare->peakResidentMiB);
        memoryRatios.push_back(real->peakResidentMiB / bare->peakResidentMiB);
    }

    std::printf("Start to first frame on %s: %d pairs after %d warm-up pairs\n", platform.c_str(),
        pairs, warmUpPairs);
    printSpread("  real window", realTimes, "ms");
    printSpread("  bare Qt window", bareTimes, "ms");
    printRatio("  real / bare", timeRatios, platform == "xcb" ? 1.8 : 0);
    std::printf("Peak resident memory\n");
    printSpread("  real window", realMemory, "MiB");
    printSpread("  bare Qt window", bareMemory, "MiB");
    printRatio("  real / bare", memoryRatios, 1.6);
    return 0;
}
