// orvelan-sheet's speed against builds of earlier commits, on the same generated schedules, in
// interleaved runs (this build, then the other, a pair at a time, so that the machine's load
// falls on both alike):
//   - the results table alone (--csv) on SMALL and LARGE rows, against a build of the commit
//     before the sheet's review (REFERENCE_CSV): the ratio of the times, target ≤ 1;
//   - the PDF of SMALL rows on one thread (--jobs 1), against a build of the commit before this
//     work (REFERENCE_PDF): pages a second, target ≥ 2 times as many;
//   - the PDF of SMALL rows on 1, 2, 4 and all the machine's cores: the speed-up over one, target
//     ≥ 2.5 on 4, and the peak memory, which the threads' work in flight bounds;
//   - one sheet whose names are in nineteen scripts, target < 0.5 s, and a schedule of long cells.
//   orvelan_book_bench [REFERENCE_CSV [REFERENCE_PDF [SMALL LARGE [RUNS]]]]
// A reference given as "-" is left out; `make bench` builds both from the repository's history
// (bench/build-reference.sh) where it has them.

#include "bench/program_run.h"
#include "bench/statistics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The rows of orvelan_sheet_bench: a plant room's worth of pumps, repeated with varying weights,
// speeds and springs so that every verdict turns up, fixed-speed and variable-speed ones.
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

// A name in nineteen scripts, in the tag's, the equipment's and the model's cells.
std::string manyScripts()
{
    const std::string name = "ਗⰀกაሀᎠᚁកᠠཀമతதবदԱאعܐ";
    return "设备编号,设备名称,W1,W2,N,K,D,n,A\nP-1," + name + ",1680,1643,4,20,0.04,1450," + name
        + "\n";
}

// 183 sets, each with a name of 22,000 characters.
std::string longCells()
{
    std::string name;
    for (int i = 0; i < 22000; ++i)
        name += i % 9 == 0 ? "a" : i % 2 == 0 ? "水" : "泵";
    std::string text = "设备编号,设备名称,W1,W2,N,K,D,n\n";
    for (int row = 0; row < 183; ++row)
        text += "P-" + std::to_string(row) + "," + name + ",1680,1643,4,20,0.04,1450\n";
    return text;
}

int pageCount(const std::string& pdf)
{
    std::ifstream file(pdf, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), {});
    const std::string mark = "/Type /Page";
    int pages = 0;
    for (auto at = content.find(mark); at != std::string::npos; at = content.find(mark, at + 1))
        if (at + mark.size() < content.size() && content[at + mark.size()] != 's')
            ++pages;
    return pages;
}

struct Sample {
    std::vector<double> seconds;
    std::vector<double> peakMiB;
};

bool measure(Sample& sample, const std::vector<std::string>& arguments)
{
    const auto run = runProgram(arguments);
    if (!run) {
        std::fprintf(stderr, "%s failed\n", arguments.front().c_str());
        return false;
    }
    sample.seconds.push_back(run->seconds);
    sample.peakMiB.push_back(run->peakMiB);
    return true;
}

// This build and another on the same arguments, in turn; the ratios of their times, this over
// that, pair by pair.
std::optional<std::vector<double>> pairs(const std::string& reference,
    const std::vector<std::string>& arguments, int runs, Sample& ours, Sample& theirs)
{
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::string> mine { ORVELAN_SHEET_PROGRAM };
        std::vector<std::string> other { reference };
        mine.insert(mine.end(), arguments.begin(), arguments.end());
        other.insert(other.end(), arguments.begin(), arguments.end());
        if (!measure(ours, mine) || !measure(theirs, other))
            return std::nullopt;
        ratios.push_back(ours.seconds.back() / theirs.seconds.back());
    }
    return ratios;
}

void printTarget(const char* label, double value, const char* relation, double target, bool met)
{
    std::printf("%-48s %8.3f   target %s %.1f  %s\n", label, value, relation, target,
        met ? "met" : "MISSED");
}

// Where the runs keep their schedules and outputs.
class Workspace {
public:
    explicit Workspace(std::filesystem::path folder)
        : folder_(std::move(folder))
    {
    }
    std::string operator()(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

// The results table alone on SMALL and LARGE rows, this build against the reference's.
bool compareCsv(const std::string& reference, const Workspace& file, int small, int large, int runs)
{
    for (const auto& [name, rows] : { std::pair { "small.csv", small }, { "large.csv", large } }) {
        Sample ours, theirs;
        const auto ratios
            = pairs(reference, { file(name), "--csv", file("results.csv") }, runs, ours, theirs);
        if (!ratios)
            return false;
        char label[96];
        std::snprintf(label, sizeof label, "--csv, %d rows, this build", rows);
        printSpread(label, ours.seconds, "s");
        std::snprintf(label, sizeof label, "--csv, %d rows, the reference", rows);
        printSpread(label, theirs.seconds, "s");
        std::snprintf(label, sizeof label, "--csv, %d rows, this / reference", rows);
        printTarget(label, median(*ratios), "<=", 1.0, median(*ratios) <= 1.0);
    }
    return true;
}

// The PDF of SMALL rows on one thread against the reference's: pages a second.
bool comparePdf(const std::string& reference, const Workspace& file, int small, int runs)
{
    Sample ours, theirs;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        if (!measure(ours,
                { ORVELAN_SHEET_PROGRAM, file("small.csv"), "-o", file("a.pdf"), "--jobs", "1" })
            || !measure(theirs, { reference, file("small.csv"), "-o", file("b.pdf") }))
            return false;
        ratios.push_back(theirs.seconds.back() / ours.seconds.back());
    }
    const int pages = pageCount(file("a.pdf"));
    std::printf("PDF, %d rows, %d pages (the reference %d); %.0f bytes a page (%.0f)\n", small,
        pages, pageCount(file("b.pdf")), double(std::filesystem::file_size(file("a.pdf"))) / pages,
        double(std::filesystem::file_size(file("b.pdf"))) / pageCount(file("b.pdf")));
    printSpread("PDF, one thread, this build", ours.seconds, "s");
    printSpread("PDF, the reference", theirs.seconds, "s");
    std::printf("%-48s %8.0f / %.0f\n", "pages a second, this / reference",
        pages / median(ours.seconds), pageCount(file("b.pdf")) / median(theirs.seconds));
    printTarget("pages a second on one thread, this / reference", median(ratios), ">=", 2.0,
        median(ratios) >= 2.0);
    return true;
}

// The PDF of SMALL rows on 1, 2, 4 and all the cores: the speed-up over one, the peak memory.
bool compareThreads(const Workspace& file, int small, int runs, int cores)
{
    std::vector<int> threads { 1, 2, 4 };
    if (cores > 4)
        threads.push_back(cores);
    std::vector<Sample> samples(threads.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t i = 0; i < threads.size(); ++i)
            if (!measure(samples[i],
                    { ORVELAN_SHEET_PROGRAM, file("small.csv"), "-o", file("a.pdf"), "--jobs",
                        std::to_string(threads[i]) }))
                return false;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        char label[96];
        std::snprintf(label, sizeof label, "PDF, %d rows, --jobs %d", small, threads[i]);
        printSpread(label, samples[i].seconds, "s");
        const double speedUp = median(samples[0].seconds) / median(samples[i].seconds);
        std::printf("%-48s %8.2f   peak memory %.1f MiB\n", "  speed-up over one thread", speedUp,
            median(samples[i].peakMiB));
        if (threads[i] == 4)
            printTarget("speed-up on 4 threads", speedUp, ">=", 2.5, speedUp >= 2.5);
    }
    return true;
}

// One sheet whose names are in nineteen scripts, and a schedule of long cells.
bool measureHardTexts(const Workspace& file, int runs)
{
    Sample scripts, longs;
    for (int run = 0; run < runs; ++run)
        if (!measure(scripts, { ORVELAN_SHEET_PROGRAM, file("scripts.csv"), "-o", file("c.pdf") })
            || !measure(longs, { ORVELAN_SHEET_PROGRAM, file("long.csv"), "-o", file("d.pdf") }))
            return false;
    printSpread("one sheet, names in nineteen scripts", scripts.seconds, "s");
    printTarget("  its time", median(scripts.seconds), "<", 0.5, median(scripts.seconds) < 0.5);
    printSpread("183 sets of 22,000-character names", longs.seconds, "s");
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string referenceCsv = argc > 1 ? argv[1] : "-";
    const std::string referencePdf = argc > 2 ? argv[2] : "-";
    const int small = argc > 4 ? std::atoi(argv[3]) : 1000;
    const int large = argc > 4 ? std::atoi(argv[4]) : 10000;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 5;
    if (small <= 0 || large <= 0 || runs <= 0) {
        std::fprintf(stderr,
            "usage: %s [REFERENCE_CSV [REFERENCE_PDF [SMALL LARGE [RUNS]]]]  (a reference of - "
            "is left out)\n",
            argv[0]);
        return 64;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    std::printf("orvelan-sheet on %d cores, %d runs each\n", cores, runs);

    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("orvelan-book-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const Workspace file(folder);
    std::ofstream(file("small.csv"), std::ios::binary) << generatedSchedule(small);
    std::ofstream(file("large.csv"), std::ios::binary) << generatedSchedule(large);
    std::ofstream(file("scripts.csv"), std::ios::binary) << manyScripts();
    std::ofstream(file("long.csv"), std::ios::binary) << longCells();

    // Each stage runs only while the ones before it succeeded.
    const bool done = (referenceCsv == "-" || compareCsv(referenceCsv, file, small, large, runs))
        && (referencePdf == "-" || comparePdf(referencePdf, file, small, runs))
        && compareThreads(file, small, runs, cores) && measureHardTexts(file, runs);
    std::filesystem::remove_all(folder);
    return done ? 0 : 1;
}
