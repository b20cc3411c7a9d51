// orvelan-sheet on generated schedules of two sizes: rows per second, bytes per page, how the time
// grows with the rows (linear: t(large) / t(small) no more than the ratio of rows plus a tenth) and
// how the peak memory does (pages streamed, not held: within 20 % of the small run's).
//   orvelan_sheet_bench [SMALL LARGE [RUNS]]     (1000 10000 3 unless given)

#include "bench/statistics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Measurement {
    double seconds;
    double peakMiB;
};

// A plant room's worth of pumps, repeated with varying weights, speeds and springs so that every
// verdict turns up, fixed-speed and variable-speed ones, all in the captions a Chinese spreadsheet
// would have.
std::string generatedSchedule(int rows)
{
    std::string text = "\xEF\xBB\xBF设备编号,设备名称,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,n_min\r\n";
    const char* names[] = { "冷冻水循环泵", "冷却水循环泵", "空调热水循环泵", "补水泵" };
    const int speeds[] = { 1450, 1480, 2900, 980 };
    for (int row = 0; row < rows; ++row) {
        const int kind = row % 4;
        char line[256];
        std::snprintf(line, sizeof line,
            "P-%05d,%s,%d,%d,%d,%d,0.0%d,%d,ZTA-%d,%d,%d,50,291,%s\r\n", row + 1, names[kind],
            200 + (row * 37) % 2400, 300 + (row * 53) % 2600, 4 + 2 * (row % 3), 5 + row % 20,
            3 + row % 4, speeds[kind], 500 + 100 * (row % 6), 500 + 100 * (row % 6),
            700 + 130 * (row % 6), row % 5 == 0 ? "600" : "");
        text += line;
    }
    return text;
}

std::optional<Measurement> runTool(
    const char* program, const std::string& schedule, const std::string& pdf)
{
    std::vector<std::string> arguments { program, schedule, "-o", pdf };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return Measurement { elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

// Page objects of a PDF: "/Type /Page" not followed by an "s".
int pageCount(const std::string& pdf)
{
    std::ifstream file(pdf, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), {});
    const std::string mark = "/Type /Page";
    int pages = 0;
    for (auto at = content.find(mark); at != std::string::npos; at = content.find(mark, at + 1)) {
        if (at + mark.size() < content.size() && content[at + mark.size()] != 's')
            ++pages;
    }
    return pages;
}

} // namespace

int main(int argc, char* argv[])
{
    const int small = argc > 2 ? std::atoi(argv[1]) : 1000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    if (small <= 0 || large <= small || runs <= 0) {
        std::fprintf(stderr, "usage: %s [SMALL LARGE [RUNS]]  with 0 < SMALL < LARGE\n", argv[0]);
        return 64;
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("orvelan-sheet-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    struct Size {
        int rows;
        std::vector<double> seconds;
        std::vector<double> peakMiB;
        double bytesPerPage = 0;
    };
    std::vector<Size> sizes { { small, {}, {} }, { large, {}, {} } };
    int status = 0;
    for (Size& size : sizes) {
        const std::string schedule = (folder / (std::to_string(size.rows) + ".csv")).string();
        const std::string pdf = (folder / (std::to_string(size.rows) + ".pdf")).string();
        std::ofstream(schedule, std::ios::binary) << generatedSchedule(size.rows);
        for (int run = 0; run < runs && status == 0; ++run) {
            const auto measured = runTool(ORVELAN_SHEET_PROGRAM, schedule, pdf);
            if (!measured) {
                std::fprintf(stderr, "orvelan-sheet failed on %d rows\n", size.rows);
                status = 1;
                break;
            }
            size.seconds.push_back(measured->seconds);
            size.peakMiB.push_back(measured->peakMiB);
        }
        if (status != 0)
            break;
        const int pages = pageCount(pdf);
        size.bytesPerPage
            = pages > 0 ? static_cast<double>(std::filesystem::file_size(pdf)) / pages : 0.0;
        const double seconds = median(size.seconds);
        std::printf("%6d rows: %d pages, %.0f bytes per page, %.0f rows per second\n", size.rows,
            pages, size.bytesPerPage, seconds > 0 ? size.rows / seconds : 0.0);
        char label[64];
        std::snprintf(label, sizeof label, "%d rows, wall time", size.rows);
        printSpread(label, size.seconds, "s");
        std::snprintf(label, sizeof label, "%d rows, peak resident memory", size.rows);
        printSpread(label, size.peakMiB, "MiB");
    }
    std::filesystem::remove_all(folder);
    if (status != 0)
        return status;

    const double rowRatio = static_cast<double>(large) / small;
    char label[64];
    std::snprintf(label, sizeof label, "t(%d) / t(%d)", large, small);
    printRatio(label, { median(sizes[1].seconds) / median(sizes[0].seconds) }, rowRatio * 1.1);
    std::snprintf(label, sizeof label, "peak memory(%d) / (%d)", large, small);
    printRatio(label, { median(sizes[1].peakMiB) / median(sizes[0].peakMiB) }, 1.2);
    return 0;
}
