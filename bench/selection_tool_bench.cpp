// orvelan-sheet --csv (no PDF) on a generated schedule, with and without a generated catalogue to
// choose every row's spring from: the time selection adds per row.
//   orvelan_selection_tool_bench [ROWS [MODELS [RUNS]]]     (1000 1000 3 unless given)
#include "bench/generated_catalogue.h"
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

// A plant room's pumps with varying weights, springs and speeds; with K given, or left with A for
// the catalogue to choose.
std::string generatedSchedule(int rows, bool stiffnessGiven)
{
    // The byte order mark marks the text as UTF-8 ahead of the Chinese caption. A keeps its column
    // but is empty in every row, so the two schedules differ in K alone.
    std::string text = "\xEF\xBB\xBF设备编号,W1,W2,N,K,D,n,A,n_min\r\n";
    const int speeds[] = { 1450, 1480, 2900, 980 };
    for (int row = 0; row < rows; ++row) {
        char line[160];
        // Row 0 with K given reads P-00001,200,300,4,5,0.04,1450,,600; without it the fifth field
        // is empty. The string behind c_str() lives until the whole call ends, so the pointer
        // holds while snprintf reads it.
        std::snprintf(line, sizeof line, "P-%05d,%d,%d,%d,%s,0.04,%d,,%s\r\n", row + 1,
            200 + (row * 37) % 2400, 300 + (row * 53) % 2600, 4 + 2 * (row % 3),
            stiffnessGiven ? std::to_string(5 + row % 20).c_str() : "", speeds[row % 4],
            row % 5 == 0 ? "600" : "");
        text += line;
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int models = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    // atoi gives 0 for text that is no number, so such an argument ends here as well.
    if (rows <= 0 || models <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [ROWS [MODELS [RUNS]]]\n", argv[0]);
        return 64;
    }
    // The process id keeps the folders of two benches running at once apart.
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("orvelan-selection-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string given = (folder / "given.csv").string();
    const std::string open = (folder / "open.csv").string();
    const std::string catalogue = (folder / "catalogue.csv").string();
    const std::string results = (folder / "results.csv").string();
    // Each unnamed stream is closed at the end of its statement, so the files are complete before
    // the tool is started on them.
    std::ofstream(given, std::ios::binary) << generatedSchedule(rows, true);
    std::ofstream(open, std::ios::binary) << generatedSchedule(rows, false);
    std::ofstream(catalogue, std::ios::binary) << generatedCatalogue(models);

    std::vector<double> without;
    std::vector<double> with;
    int status = 0;
    // The two kinds of run alternate, so a slow drift of the machine falls on both alike.
    for (int run = 0; run < runs && status == 0; ++run) {
        const auto plain = runProgram({ ORVELAN_SHEET_PROGRAM, given, "--csv", results });
        const auto chosen = runProgram(
            { ORVELAN_SHEET_PROGRAM, open, "--catalogue", catalogue, "--csv", results });
        if (!plain || !chosen) {
            std::fprintf(stderr, "orvelan-sheet failed\n");
            status = 1;
            // Leaves the loop rather than the program, so that the folder is still removed below.
            break;
        }
        without.push_back(plain->seconds);
        with.push_back(chosen->seconds);
    }
    std::filesystem::remove_all(folder);
    if (status != 0)
        return status;
    std::printf("orvelan-sheet --csv, %d rows, %d models, %d runs each\n", rows, models, runs);
    printSpread("K given, no catalogue", without, "s");
    printSpread("every row chosen from the catalogue", with, "s");
    // Medians of 0.5 s and 2.5 s over 1000 rows give 2 ms a row; reading the catalogue is part of
    // that difference, spread over the rows.
    std::printf("%-34s        %9.3f ms\n", "selection's time per row",
        (median(with) - median(without)) / rows * 1000.0);
    return 0;
}
