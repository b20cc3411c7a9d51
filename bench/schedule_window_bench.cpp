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
#include <optional>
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

// The generated inputs and the outputs of the runs, in one folder.
struct BenchFiles {
    std::string schedule;
    std::string layout;
    std::string large;
    std::string catalogue;
    std::string results;
    std::string toolBook;
    std::string windowBook;
};

BenchFiles writtenFiles(const std::filesystem::path& folder, int rows, int models, int largeRows)
{
    const BenchFiles files { (folder / "schedule.csv").string(), (folder / "layout.csv").string(),
        (folder / "large.csv").string(), (folder / "catalogue.csv").string(),
        (folder / "results.csv").string(), (folder / "tool.pdf").string(),
        (folder / "window.pdf").string() };
    std::ofstream(files.schedule, std::ios::binary) << generatedSchedule(rows, false, false);
    std::ofstream(files.layout, std::ios::binary) << generatedSchedule(rows, true, false);
    std::ofstream(files.large, std::ios::binary) << generatedSchedule(largeRows, false, true);
    std::ofstream(files.catalogue, std::ios::binary) << generatedCatalogue(models);
    return files;
}

std::string probeInputs(const BenchFiles& files)
{
    return quoted(files.schedule) + " " + quoted(files.catalogue);
}

// The window and orvelan-sheet in turn, run after run: opening against --csv, exporting against
// -o, and the longest stall of the window's event loop meanwhile.
struct PairedRuns {
    std::vector<double> toolCsv, windowOpen, openRatio, toolPdf, windowExport, exportRatio;
    double longestStall = 0;
};

std::optional<PairedRuns> pairedRuns(const BenchFiles& files, int runs)
{
    const std::string inputs = probeInputs(files);
    PairedRuns paired;
    for (int run = 0; run < runs; ++run) {
        const auto table = runProgram({ ORVELAN_SHEET_PROGRAM, files.schedule, "--catalogue",
            files.catalogue, "--csv", files.results });
        const auto opened = runProbe(inputs + " open");
        const auto book = runProgram({ ORVELAN_SHEET_PROGRAM, files.schedule, "--catalogue",
            files.catalogue, "-o", files.toolBook });
        const auto exported = runProbe(inputs + " export " + quoted(files.windowBook));
        if (!table || !opened || !book || !exported) {
            std::fprintf(stderr, "orvelan-sheet or the window's probe failed\n");
            return std::nullopt;
        }
        paired.toolCsv.push_back(table->seconds);
        paired.windowOpen.push_back(opened->seconds);
        paired.openRatio.push_back(opened->seconds / table->seconds);
        paired.toolPdf.push_back(book->seconds);
        paired.windowExport.push_back(figure(*exported, "export_seconds"));
        paired.exportRatio.push_back(figure(*exported, "export_seconds") / book->seconds);
        paired.longestStall = std::max({ paired.longestStall,
            figure(*opened, "open_longest_stall_ms"), figure(*exported, "open_longest_stall_ms"),
            figure(*exported, "export_longest_stall_ms") });
    }
    return paired;
}

// The window's probes run once each: 全部选型, an edited row with and without a layout, and the
// large schedule opened.
struct SingleProbes {
    ProbeRun chosen;
    ProbeRun edited;
    ProbeRun editedLayout;
    ProbeRun largeOpened;
};

std::optional<SingleProbes> singleProbes(const BenchFiles& files)
{
    const std::string inputs = probeInputs(files);
    const auto chosen = runProbe(inputs + " choose");
    const auto edited = runProbe(inputs + " edit 200");
    const auto editedLayout
        = runProbe(quoted(files.layout) + " " + quoted(files.catalogue) + " edit 200");
    const auto largeOpened
        = runProbe(quoted(files.large) + " " + quoted(files.catalogue) + " open");
    if (!chosen || !edited || !editedLayout || !largeOpened)
        return std::nullopt;
    return SingleProbes { *chosen, *edited, *editedLayout, *largeOpened };
}

struct BenchSize {
    int rows;
    int models;
    int runs;
    int largeRows;
};

void printReport(
    const BenchSize& size, const PairedRuns& paired, const SingleProbes& probes, double largeMiB)
{
    const double longestStall
        = std::max(paired.longestStall, figure(probes.chosen, "choose_longest_stall_ms"));
    std::printf("the schedule window and orvelan-sheet, %d rows, %d models, %d runs each\n",
        size.rows, size.models, size.runs);
    printSpread("orvelan-sheet --csv (process)", paired.toolCsv, "s");
    printSpread("window: opened, every verdict drawn", paired.windowOpen, "s");
    printRatio("opening / orvelan-sheet --csv", paired.openRatio, 1.5);
    printSpread("orvelan-sheet -o (process)", paired.toolPdf, "s");
    printSpread("window: 导出计算书", paired.windowExport, "s");
    printRatio("export / orvelan-sheet -o", paired.exportRatio, 1.1);
    std::printf(
        "%-34s        %9.3f s\n", "window: 全部选型", figure(probes.chosen, "choose_seconds"));
    const double frame = 16.0;
    for (const auto& [label, run] :
        { std::pair { "an edited row judged and drawn", &probes.edited },
            std::pair { "the same with a layout", &probes.editedLayout } }) {
        const double p50 = figure(*run, "edit_median_ms");
        std::printf("%-34s median %9.3f ms   p99 %.3f  max %.3f   target <= %.0f ms  %s\n", label,
            p50, figure(*run, "edit_p99_ms"), figure(*run, "edit_max_ms"), frame,
            p50 <= frame ? "met" : "MISSED");
    }
    std::printf("%-34s        %9.3f ms   target <= 100 ms  %s\n", "longest stall of the event loop",
        longestStall, longestStall <= 100 ? "met" : "MISSED");
    const double bound = 3 * largeMiB + 150;
    const double peak = figure(probes.largeOpened, "peak_mib");
    std::printf(
        "%-34s        %9.1f MiB (%d rows, file %.1f MiB, %.1f s)   target <= %.1f MiB  %s\n",
        "window: peak memory, opened", peak, size.largeRows, largeMiB,
        figure(probes.largeOpened, "open_seconds"), bound, peak <= bound ? "met" : "MISSED");
}

} // namespace

int main(int argc, char* argv[])
{
    const BenchSize size { argc > 1 ? std::atoi(argv[1]) : 1000,
        argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 3,
        argc > 4 ? std::atoi(argv[4]) : 100000 };
    if (size.rows <= 0 || size.models <= 0 || size.runs <= 0 || size.largeRows <= 0) {
        std::fprintf(stderr, "usage: %s [ROWS [MODELS [RUNS [LARGE_ROWS]]]]\n", argv[0]);
        return 64;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("orvelan-schedule-window-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const BenchFiles files = writtenFiles(folder, size.rows, size.models, size.largeRows);
    const auto paired = pairedRuns(files, size.runs);
    const auto probes = paired ? singleProbes(files) : std::nullopt;
    const double largeMiB = double(std::filesystem::file_size(files.large)) / (1024.0 * 1024.0);
    std::filesystem::remove_all(folder);
    if (!paired || !probes) {
        std::fprintf(stderr, "the window's probe failed\n");
        return 1;
    }
    printReport(size, *paired, *probes, largeMiB);
    return 0;
}
