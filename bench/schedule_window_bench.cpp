// The schedule window beside orvelan-sheet on the same generated schedule and catalogue, in one
// run, alternately: opening until every row's verdict is drawn against orvelan-sheet --csv (each a
// whole process), exporting the book against orvelan-sheet -o, an edited row judged and drawn
// against one 16 ms frame (with and without a layout of the supports), 全部选型, the longest the
// window's event loop stood still meanwhile, and the peak memory of opening a large schedule
// against three times its file plus 150 MiB.
//   orvelan_schedule_window_bench [ROWS [MODELS [RUNS [LARGE_ROWS]]]]   (1000 1000 3 100000)
#include "bench/generated_catalogue.h"
#include "bench/program_run.h"
#include "bench/statistics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pump sets with varying weights, springs and speeds, leaving A and K to the catalogue, with a
// lowest speed now and then; with a layout of the supports where asked.
std::string generatedSchedule(int rows, bool layout, bool stiffnessGiven)
{
    std::string text = "\xEF\xBB\xBF设备编号,W1,W2,N,K,D,n,A,n_min";
    text += layout ? ",Lx,Ly,x1,y1\r\n" : "\r\n";
    const int speeds[] = { 1450, 1480, 2900, 980 };
    for (int row = 0; row < rows; ++row) {
        char line[200];
        std::snprintf(line, sizeof line, "P-%06d,%d,%d,%d,%s,0.04,%d,,%s", row + 1,
            200 + (row * 37) % 2400, 300 + (row * 53) % 2600, 4 + 2 * (row % 3),
            stiffnessGiven ? std::to_string(5 + row % 20).c_str() : "", speeds[row % 4],
            row % 5 == 0 ? "600" : "");
        text += line;
        if (layout) {
            std::snprintf(line, sizeof line, ",%d,%d,%d,0", 1200 + 100 * (row % 5),
                800 + 50 * (row % 3), (row * 13) % 160 - 80);
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

struct ProbeRun {
    double seconds; // the process, from before it is created to its end
    std::map<std::string, double> figures;
};

// The probe as a process; its NAME VALUE lines.
std::optional<ProbeRun> runProbe(const std::string& arguments)
{
    const auto start = std::chrono::steady_clock::now();
    FILE* output = popen((std::string(ORVELAN_PROBE_PROGRAM) + " " + arguments).c_str(), "r");
    if (!output)
        return std::nullopt;
    ProbeRun run {};
    char name[64];
    double value = 0;
    while (std::fscanf(output, "%63s %lf", name, &value) == 2)
        run.figures[name] = value;
    if (pclose(output) != 0)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    run.seconds = elapsed.count();
    return run;
}

// A figure the probe printed; NaN where it printed none.
double figure(const ProbeRun& run, const char* name)
{
    const auto found = run.figures.find(name);
    return found == run.figures.end() ? std::nan("") : found->second;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace

int main(int argc, char* argv[])
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int models = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const int largeRows = argc > 4 ? std::atoi(argv[4]) : 100000;
    if (rows <= 0 || models <= 0 || runs <= 0 || largeRows <= 0) {
        std::fprintf(stderr, "usage: %s [ROWS [MODELS [RUNS [LARGE_ROWS]]]]\n", argv[0]);
        return 64;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("orvelan-schedule-window-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string schedule = (folder / "schedule.csv").string();
    const std::string layout = (folder / "layout.csv").string();
    const std::string large = (folder / "large.csv").string();
    const std::string catalogue = (folder / "catalogue.csv").string();
    const std::string results = (folder / "results.csv").string();
    const std::string toolBook = (folder / "tool.pdf").string();
    const std::string windowBook = (folder / "window.pdf").string();
    std::ofstream(schedule, std::ios::binary) << generatedSchedule(rows, false, false);
    std::ofstream(layout, std::ios::binary) << generatedSchedule(rows, true, false);
    std::ofstream(large, std::ios::binary) << generatedSchedule(largeRows, false, true);
    std::ofstream(catalogue, std::ios::binary) << generatedCatalogue(models);
    const std::string inputs = quoted(schedule) + " " + quoted(catalogue);

    std::vector<double> toolCsv, windowOpen, openRatio, toolPdf, windowExport, exportRatio;
    double longestStall = 0;
    int status = 0;
    for (int run = 0; run < runs && status == 0; ++run) {
        const auto table = runProgram(
            { ORVELAN_SHEET_PROGRAM, schedule, "--catalogue", catalogue, "--csv", results });
        const auto opened = runProbe(inputs + " open");
        const auto book = runProgram(
            { ORVELAN_SHEET_PROGRAM, schedule, "--catalogue", catalogue, "-o", toolBook });
        const auto exported = runProbe(inputs + " export " + quoted(windowBook));
        if (!table || !opened || !book || !exported) {
            std::fprintf(stderr, "orvelan-sheet or the window's probe failed\n");
            status = 1;
            break;
        }
        toolCsv.push_back(table->seconds);
        windowOpen.push_back(opened->seconds);
        openRatio.push_back(opened->seconds / table->seconds);
        toolPdf.push_back(book->seconds);
        windowExport.push_back(figure(*exported, "export_seconds"));
        exportRatio.push_back(figure(*exported, "export_seconds") / book->seconds);
        longestStall = std::max({ longestStall, figure(*opened, "open_longest_stall_ms"),
            figure(*exported, "open_longest_stall_ms"),
            figure(*exported, "export_longest_stall_ms") });
    }
    const auto chosen = status == 0 ? runProbe(inputs + " choose") : std::nullopt;
    const auto edited = status == 0 ? runProbe(inputs + " edit 200") : std::nullopt;
    const auto editedLayout = status == 0
        ? runProbe(quoted(layout) + " " + quoted(catalogue) + " edit 200")
        : std::nullopt;
    const auto largeOpened
        = status == 0 ? runProbe(quoted(large) + " " + quoted(catalogue) + " open") : std::nullopt;
    const double largeMiB = double(std::filesystem::file_size(large)) / (1024.0 * 1024.0);
    std::filesystem::remove_all(folder);
    if (status != 0 || !chosen || !edited || !editedLayout || !largeOpened) {
        std::fprintf(stderr, "the window's probe failed\n");
        return 1;
    }
    longestStall = std::max(longestStall, figure(*chosen, "choose_longest_stall_ms"));

    std::printf("the schedule window and orvelan-sheet, %d rows, %d models, %d runs each\n", rows,
        models, runs);
    printSpread("orvelan-sheet --csv (process)", toolCsv, "s");
    printSpread("window: opened, every verdict drawn", windowOpen, "s");
    printRatio("opening / orvelan-sheet --csv", openRatio, 1.5);
    printSpread("orvelan-sheet -o (process)", toolPdf, "s");
    printSpread("window: 导出计算书", windowExport, "s");
    printRatio("export / orvelan-sheet -o", exportRatio, 1.1);
    std::printf("%-34s        %9.3f s\n", "window: 全部选型", figure(*chosen, "choose_seconds"));
    const double frame = 16.0;
    for (const auto& [label, run] : { std::pair { "an edited row judged and drawn", &*edited },
             std::pair { "the same with a layout", &*editedLayout } }) {
        const double p50 = figure(*run, "edit_median_ms");
        std::printf("%-34s median %9.3f ms   p99 %.3f  max %.3f   target <= %.0f ms  %s\n", label,
            p50, figure(*run, "edit_p99_ms"), figure(*run, "edit_max_ms"), frame,
            p50 <= frame ? "met" : "MISSED");
    }
    std::printf("%-34s        %9.3f ms   target <= 100 ms  %s\n", "longest stall of the event loop",
        longestStall, longestStall <= 100 ? "met" : "MISSED");
    const double bound = 3 * largeMiB + 150;
    const double peak = figure(*largeOpened, "peak_mib");
    std::printf(
        "%-34s        %9.1f MiB (%d rows, file %.1f MiB, %.1f s)   target <= %.1f MiB  %s\n",
        "window: peak memory, opened", peak, largeRows, largeMiB,
        figure(*largeOpened, "open_seconds"), bound, peak <= bound ? "met" : "MISSED");
    return 0;
}
