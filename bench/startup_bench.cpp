// Start to first frame: starts the real program, a bare Qt window (bench/bare_window_main.cpp) and
// a plain window of the same 61 controls (bench/plain_window_main.cpp) in turn, each as a new
// process, and times from just before the process is created to its first frame on the screen. The
// bare window is the floor of any Qt window; the plain one, the floor of showing these texts. Also
// reads each process's peak resident memory.
//
//   orvelan_startup_bench [ROUNDS [WARM_UP_ROUNDS [BEFORE_PROBE [BEFORE_PROGRAM]]]]
//
// With BEFORE_PROBE (another build's orvelan_first_frame) and, on X, BEFORE_PROGRAM (its orvelan),
// each round also starts that build, and the figures of this build are given against it: the paired
// rounds that tell whether a change pays.
//
// Two clocks, each on both sides:
// - from inside: the programs linked with bench/first_frame_probe.cpp, which reports the moment
//   the first frame has been painted, flushed and taken in by the display server (after a round
//   trip), and ends the process;
// - from outside, on X only: the real executables, unchanged, watched through the X Damage
//   extension from this process: the time of the last drawing on the screen before 300 ms without
//   any, and the time the window was mapped. This needs a display of its own, such as a private
//   Xvfb, since any other client's drawing would count.
//
// Runs on the X display when there is one (DISPLAY set), otherwise on the offscreen platform, where
// only the inside clock runs.
#include "app/layout.h"
#include "bench/statistics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#ifdef ORVELAN_HAVE_XCB_DAMAGE
#include <xcb/damage.h>
#include <xcb/xcb.h>
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct StartupSample {
    double millisecondsToFirstFrame = 0;
    double millisecondsToMapped = 0; // outside clock only
    double peakResidentMiB = 0;
};

struct Child {
    pid_t pid = 0;
    int output = -1; // the child's standard output, or -1 when it goes to /dev/null
};

std::optional<Child> spawn(
    const std::vector<std::string>& arguments, const std::string& platform, bool readOutput)
{
    int output[2] = { -1, -1 };
    if (readOutput ? pipe2(output, O_CLOEXEC) != 0
                   : (output[1] = open("/dev/null", O_WRONLY | O_CLOEXEC)) < 0)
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
    std::vector<std::string> argumentCopies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : argumentCopies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Child child;
    const int spawned
        = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        if (output[0] >= 0)
            close(output[0]);
        return std::nullopt;
    }
    child.output = output[0];
    return child;
}

// The inside clock: the probe prints the steady clock at the first frame and exits.
std::optional<StartupSample> startWithProbe(
    const std::vector<std::string>& arguments, const std::string& platform)
{
    const auto start = Clock::now();
    const std::optional<Child> child = spawn(arguments, platform, true);
    if (!child)
        return std::nullopt;
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = read(child->output, buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(child->output);
    int status = 0;
    rusage usage {};
    wait4(child->pid, &status, 0, &usage);

    long long firstFrame = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(report.c_str(), "first-frame %lld", &firstFrame) != 1)
        return std::nullopt;
    const Clock::time_point frame { std::chrono::nanoseconds(firstFrame) };
    return StartupSample { millisecondsBetween(start, frame), 0,
        static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

#ifdef ORVELAN_HAVE_XCB_DAMAGE
// Watches every drawing on the screen and every window mapped on it.
class ScreenWatch {
public:
    static std::optional<ScreenWatch> open()
    {
        ScreenWatch watch;
        watch.connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(watch.connection_))
            return std::nullopt;
        const xcb_query_extension_reply_t* damage
            = xcb_get_extension_data(watch.connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            return std::nullopt;
        watch.damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            watch.connection_, xcb_damage_query_version(watch.connection_, 1, 1), nullptr));
        const xcb_window_t root
            = xcb_setup_roots_iterator(xcb_get_setup(watch.connection_)).data->root;
        xcb_damage_create(watch.connection_, xcb_generate_id(watch.connection_), root,
            XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(watch.connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(watch.connection_);
        return watch;
    }

    ScreenWatch(ScreenWatch&& other) noexcept
        : connection_(std::exchange(other.connection_, nullptr))
        , damageEvent_(other.damageEvent_)
    {
    }
    ScreenWatch& operator=(ScreenWatch&& other) noexcept
    {
        std::swap(connection_, other.connection_);
        damageEvent_ = other.damageEvent_;
        return *this;
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;
    ~ScreenWatch()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Starts the program and waits for the screen to stay unchanged for quiet after its last
    // drawing, then ends it.
    std::optional<StartupSample> start(const std::vector<std::string>& arguments,
        std::chrono::milliseconds quiet = std::chrono::milliseconds(300))
    {
        drain();
        const auto start = Clock::now();
        const std::optional<Child> child = spawn(arguments, "xcb", false);
        if (!child)
            return std::nullopt;
        std::optional<Clock::time_point> mapped, lastDrawing;
        const auto giveUp = start + std::chrono::seconds(20);
        for (;;) {
            const auto now = Clock::now();
            const auto until = lastDrawing ? *lastDrawing + quiet : giveUp;
            if (now >= until || now >= giveUp)
                break;
            for (xcb_generic_event_t* event; (event = xcb_poll_for_event(connection_));) {
                const auto type = event->response_type & 0x7f;
                if (type == damageEvent_)
                    lastDrawing = Clock::now();
                else if (type == XCB_MAP_NOTIFY && !mapped)
                    mapped = Clock::now();
                free(event);
            }
            waitForEvent(lastDrawing ? *lastDrawing + quiet : giveUp);
        }
        kill(child->pid, SIGTERM);
        int status = 0;
        rusage usage {};
        wait4(child->pid, &status, 0, &usage);
        if (!lastDrawing || !mapped)
            return std::nullopt;
        return StartupSample { millisecondsBetween(start, *lastDrawing),
            millisecondsBetween(start, *mapped), static_cast<double>(usage.ru_maxrss) / 1024.0 };
    }

private:
    ScreenWatch() = default;

    // Blocks until an event arrives or until the deadline.
    void waitForEvent(Clock::time_point until)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        pollfd socket { xcb_get_file_descriptor(connection_), POLLIN, 0 };
        poll(&socket, 1, static_cast<int>(std::max<long long>(0, left.count())));
    }

    // Lets the screen settle after the previous program (the server repaints the background where
    // its window was) and drops what that drawing reported: returns after 50 ms without an event.
    void drain()
    {
        for (;;) {
            free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                free(event);
            pollfd socket { xcb_get_file_descriptor(connection_), POLLIN, 0 };
            if (poll(&socket, 1, 50) == 0)
                return;
        }
    }

    xcb_connection_t* connection_ = nullptr;
    int damageEvent_ = 0;
};
#endif

struct Series {
    std::vector<double> real, bare, ratios, realMapped, bareMapped, mappedRatios;
    std::vector<double> realMemory, bareMemory, memoryRatios;

    void add(const StartupSample& r, const StartupSample& b)
    {
        real.push_back(r.millisecondsToFirstFrame);
        bare.push_back(b.millisecondsToFirstFrame);
        ratios.push_back(r.millisecondsToFirstFrame / b.millisecondsToFirstFrame);
        realMapped.push_back(r.millisecondsToMapped);
        bareMapped.push_back(b.millisecondsToMapped);
        mappedRatios.push_back(r.millisecondsToMapped / b.millisecondsToMapped);
        realMemory.push_back(r.peakResidentMiB);
        bareMemory.push_back(b.peakResidentMiB);
        memoryRatios.push_back(r.peakResidentMiB / b.peakResidentMiB);
    }

    void printTimes(double target, bool withMapping) const
    {
        printSpread("  real window", real, "ms");
        printSpread("  bare Qt window", bare, "ms");
        printRatio("  real / bare", ratios, target);
        if (withMapping) {
            printSpread("  real window mapped", realMapped, "ms");
            printSpread("  bare Qt window mapped", bareMapped, "ms");
            printRatio("  real / bare, mapped", mappedRatios);
        }
    }

    void printMemory() const
    {
        printSpread("  real window", realMemory, "MiB");
        printSpread("  bare Qt window", bareMemory, "MiB");
        printRatio("  real / bare", memoryRatios, 1.6);
    }
};

// The plain window's times, and the real window's and the bare one's against it.
void printPlain(const Series& realAgainstPlain, const Series& plainAgainstBare)
{
    printSpread("   plain window", realAgainstPlain.bare, "ms");
    printRatio("   plain / bare", plainAgainstBare.ratios);
    printRatio("   real / plain", realAgainstPlain.ratios);
}

// Each Series pairs two programs of the same round: the real window against the bare one,
// against the plain one and against the earlier build; the plain window against the bare one.
struct Rounds {
    Series inside, outside, insidePlain, outsidePlain, plainInside, plainOutside, insideBefore,
        outsideBefore;
};

// The times and the memory of the rounds measured, from inside and, where it was watched, from
// outside.
void report(const Rounds& measured, const std::string& platform, int rounds, int warmUpRounds,
    double target)
{
    const auto& [inside, outside, insidePlain, outsidePlain, plainInside, plainOutside,
        insideBefore, outsideBefore]
        = measured;
    std::printf("Start to first frame on %s: %d rounds after %d warm-up rounds\n", platform.c_str(),
        rounds, warmUpRounds);
    std::printf(" from inside (probe: frame flushed, then a round trip to the display server)\n");
    inside.printTimes(target, false);
    if (!outside.real.empty()) {
        std::printf(" from outside (X Damage: last drawing before 300 ms of quiet)\n");
        outside.printTimes(target, true);
    }
    std::printf(" the plain window: the same controls and texts, the default font, no styles,"
                " icon or condensing\n");
    std::printf("  from inside\n");
    printPlain(insidePlain, plainInside);
    if (!outsidePlain.real.empty()) {
        std::printf("  from outside\n");
        printPlain(outsidePlain, plainOutside);
    }
    if (!insideBefore.real.empty()) {
        std::printf(" this build against the earlier one, from inside\n");
        printSpread("  earlier build", insideBefore.bare, "ms");
        printRatio("  this / earlier", insideBefore.ratios);
    }
    if (!outsideBefore.real.empty()) {
        std::printf(" this build against the earlier one, from outside\n");
        printSpread("  earlier build", outsideBefore.bare, "ms");
        printRatio("  this / earlier", outsideBefore.ratios);
    }
    std::printf("Peak resident memory (%s)\n",
        outside.real.empty() ? "to the first frame" : "to 300 ms after the last drawing");
    (outside.real.empty() ? inside : outside).printMemory();
}

// The probes a round starts: the real window, the bare one and the plain one, and the earlier
// build's where one is given (empty otherwise).
struct Probes {
    std::vector<std::string> real, bare, plain, before;
};

// One round's first frames from inside, each probe started and its frame reported, and kept
// unless the round warms up. False where a probe did not report.
bool measureInside(Rounds& measured, const Probes& probes, const std::string& platform, bool kept)
{
    const auto real = startWithProbe(probes.real, platform);
    const auto bare = startWithProbe(probes.bare, platform);
    const auto plain = startWithProbe(probes.plain, platform);
    if (!real || !bare || !plain) {
        std::fprintf(stderr, "a probe did not report its first frame\n");
        return false;
    }
    if (kept) {
        measured.inside.add(*real, *bare);
        measured.insidePlain.add(*real, *plain);
        measured.plainInside.add(*plain, *bare);
    }
    if (!probes.before[0].empty()) {
        const auto before = startWithProbe(probes.before, platform);
        if (!before) {
            std::fprintf(stderr, "the earlier build's probe did not report its first frame\n");
            return false;
        }
        if (kept)
            measured.insideBefore.add(*real, *before);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 40;
    const int warmUpRounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const char* display = std::getenv("DISPLAY");
    const std::string platform = display && *display ? "xcb" : "offscreen";
    const double target = platform == "xcb" ? 1.3 : 0;
    const std::vector<std::string> size { std::to_string(mainWindow.outerWidth),
        std::to_string(mainWindow.outerHeight) };
    const Probes probes { { ORVELAN_FIRST_FRAME_PROGRAM },
        { BARE_FIRST_FRAME_PROGRAM, size[0], size[1] }, { PLAIN_FIRST_FRAME_PROGRAM },
        { argc > 3 ? argv[3] : "" } };

#ifdef ORVELAN_HAVE_XCB_DAMAGE
    std::optional<ScreenWatch> screen;
    if (platform == "xcb") {
        screen = ScreenWatch::open();
        if (!screen) {
            std::fprintf(stderr, "cannot watch the display %s (X Damage extension)\n", display);
            return 1;
        }
    }
    const std::vector<std::string> realProgram { ORVELAN_PROGRAM };
    const std::vector<std::string> bareProgram { BARE_WINDOW_PROGRAM, size[0], size[1] };
    const std::vector<std::string> plainProgram { PLAIN_WINDOW_PROGRAM };
#endif

    Rounds measured;
    for (int round = -warmUpRounds; round < rounds; ++round) {
        if (!measureInside(measured, probes, platform, round >= 0))
            return 1;
#ifdef ORVELAN_HAVE_XCB_DAMAGE
        if (screen) {
            const auto realSeen = screen->start(realProgram);
            const auto bareSeen = screen->start(bareProgram);
            const auto plainSeen = screen->start(plainProgram);
            if (!realSeen || !bareSeen || !plainSeen) {
                std::fprintf(stderr, "a program drew nothing on the screen\n");
                return 1;
            }
            if (round >= 0) {
                measured.outside.add(*realSeen, *bareSeen);
                measured.outsidePlain.add(*realSeen, *plainSeen);
                measured.plainOutside.add(*plainSeen, *bareSeen);
            }
            if (argc > 4) {
                const auto beforeSeen = screen->start({ argv[4] });
                if (!beforeSeen) {
                    std::fprintf(stderr, "the earlier build drew nothing on the screen\n");
                    return 1;
                }
                if (round >= 0)
                    measured.outsideBefore.add(*realSeen, *beforeSeen);
            }
        }
#endif
    }

    report(measured, platform, rounds, warmUpRounds, target);
    return 0;
}
