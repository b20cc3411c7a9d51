// orvelan-sheet writing the results table only (no PDF) of a generated schedule whose every row has
// a layout of the supports, once with the rigid body's data on every row (so that each row finds
// its six modes) and once without them, in alternating runs: what the modes add to a row (target:
// no more than a tenth).
//   orvelan_modes_tool_bench [ROWS [RUNS]]     (1000 7 unless given)

#include "bench/program_run.h"
#include "bench/statistics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pump sets of varying weights and springs on a rectangle of supports with the pump's centre of
// gravity off centre along and across the base; with the rigid body's data, a base a little
// larger than the rectangle and a pump set of varying size and height, so that every mode couples.
std::string generatedSchedule(int rows, bool withModes)
{
    std::string text = "W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,H_s,Lx,Ly,x1,y1";
    text += withModes ? ",z1,z2,Bx,By,Bt,ax,ay,az,Kh/K\r\n" : "\r\n";
    for (int row = 0; row < rows; ++row) {
        char line[256];
        const int lx = 1200 + 100 * (row % 5);
        const int ly = 800 + 50 * (row % 3);
        std::snprintf(line, sizeof line, "%d,%d,%d,%d,0.0%d,%d,ZTA-%d,%d,%d,50,291,200,%d,%d,%d,%d",
            200 + (row * 37) % 2400, 300 + (row * 53) % 2600, 4 + 2 * (row % 3), 5 + row % 20,
            3 + row % 4, 1450, 500 + 100 * (row % 6), 500 + 100 * (row % 6), 700 + 130 * (row % 6),
            lx, ly, (row * 17) % 300, (row * 11) % 60 - 30);
        text += line;
        if (withModes) {
            const int bt = 150 + 50 * (row % 3);
            std::snprintf(line, sizeof line, ",%d,%d,%d,%d,%d,%d,%d,%d,0.%d",
                bt + 300 + (row * 13) % 400, bt / 2, lx + 200, ly + 200, bt,
                lx - 200 + (row % 4) * 50, ly / 2 + (row % 5) * 20, 600 + (row * 7) % 400,
                5 + row % 5);
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    if (rows <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [ROWS [RUNS]]\n", argv[0]);
        return 64;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("orvelan-modes-tool-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string plain = (folder / "layouts.csv").string();
    const std::string modal = (folder / "modes.csv").string();
    const std::string results = (folder / "results.csv").string();
    std::ofstream(plain, std::ios::binary) << generatedSchedule(rows, false);
    std::ofstream(modal, std::ios::binary) << generatedSchedule(rows, true);

    std::vector<double> without, with, ratios, cpuWithout, cpuWith, cpuRatios;
    for (int run = 0; run < runs; ++run) {
        const auto a = runProgram({ ORVELAN_SHEET_PROGRAM, plain, "--csv", results });
        const auto b = runProgram({ ORVELAN_SHEET_PROGRAM, modal, "--csv", results });
        if (!a || !b) {
            std::fprintf(stderr, "orvelan-sheet failed\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        without.push_back(a->seconds);
        with.push_back(b->seconds);
        ratios.push_back(b->seconds / a->seconds);
        cpuWithout.push_back(a->cpuSeconds);
        cpuWith.push_back(b->cpuSeconds);
        cpuRatios.push_back(b->cpuSeconds / a->cpuSeconds);
    }
    std::filesystem::remove_all(folder);
    char label[64];
    std::snprintf(label, sizeof label, "%d rows, --csv, layouts", rows);
    printSpread(label, without, "s");
    std::snprintf(label, sizeof label, "%d rows, --csv, layouts and modes", rows);
    printSpread(label, with, "s");
    std::printf("%-34s %9.1f us a row\n", "what the modes add",
        (median(with) - median(without)) / rows * 1e6);
    printRatio("with modes / without", ratios, 1.1);
    printSpread("processor time, layouts", cpuWithout, "s");
    printSpread("processor time, layouts and modes", cpuWith, "s");
    printRatio("processor time, with / without", cpuRatios, 1.1);
    return 0;
}
