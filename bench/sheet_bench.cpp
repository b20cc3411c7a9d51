// orvelan-sheet on generated schedules of two sizes: rows per second, bytes per page, how the time
// grows with the rows (linear: t(large) / t(small) no more than the ratio of rows plus a tenth) and
// how the peak memory does (pages streamed, not held: within 20 % of the small run's). Then its
// peak memory reading files of MEBIBYTES MiB with --csv alone, against their size: one that is
// nearly all commas (a header whose empty cells run on, one pump set and a blank row of commas)
// and an ordinary schedule; the bound is three times the file plus 100 MiB. The same for a
// catalogue of commas, and what an ordinary catalogue's models add.
//   orvelan_sheet_bench [SMALL LARGE [RUNS [MEBIBYTES]]]     (1000 10000 3 50 unless given)

#include "bench/program_run.h"
#include "bench/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

// A plant room's worth of pumps, repeated with varying weights, speeds and springs so that every
// verdict turns up, fixed-speed and variable-speed ones, all in the captions a Chinese spreadsheet
// would have.
const char* const scheduleHeader
    = "\xEF\xBB\xBF设备编号,设备名称,W1,W2,N,K,D,n,A,Wo,Ws,δmax,H,n_min\r\n";

std::string scheduleRow(int row)
{
    const char* names[] = { "冷冻水循环泵", "冷却水循环泵", "空调热水循环泵", "补水泵" };
    const int speeds[] = { 1450, 1480, 2900, 980 };
    const int kind = row % 4;
    char line[256];
    std::snprintf(line, sizeof line, "P-%05d,%s,%d,%d,%d,%d,0.0%d,%d,ZTA-%d,%d,%d,50,291,%s\r\n",
        row + 1, names[kind], 200 + (row * 37) % 2400, 300 + (row * 53) % 2600, 4 + 2 * (row % 3),
        5 + row % 20, 3 + row % 4, speeds[kind], 500 + 100 * (row % 6), 500 + 100 * (row % 6),
        700 + 130 * (row % 6), row % 5 == 0 ? "600" : "");
    return line;
}

std::string generatedSchedule(int rows)
{
    std::string text = scheduleHeader;
    for (int row = 0; row < rows; ++row)
        text += scheduleRow(row);
    return text;
}

// The files of the memory figures are written a row or a block at a time: this process, which
// holds nothing of them, is small when it starts the tool, since Linux counts the starting
// process's resident memory in the peak of the program it starts.

// The same rows as above, as many as make the given size, and one at least.
void writeScheduleOfSize(const std::string& path, std::size_t bytes)
{
    std::ofstream file(path, std::ios::binary);
    std::size_t written = std::string(scheduleHeader).size();
    file << scheduleHeader;
    int row = 0;
    do {
        const std::string line = scheduleRow(row++);
        file << line;
        written += line.size();
    } while (written < bytes);
}

// A file of the given size that is nearly all commas, and still a sound schedule: a header whose
// empty cells run on for half of it, one pump set, and a blank row of commas for the other half.
void writeCommasOfSize(const std::string& path, std::size_t bytes)
{
    const std::string header = "W1,W2,N,K,D,n";
    const std::string pump = "\n1680,1643,4,20,0.04,1450\n";
    const std::size_t commas = bytes - std::min(bytes, header.size() + pump.size() + 1);
    const std::string block(1 << 16, ',');
    std::ofstream file(path, std::ios::binary);
    auto writeCommas = [&file, &block](std::size_t count) {
        for (; count >= block.size(); count -= block.size())
            file << block;
        file << block.substr(0, count);
    };
    file << header;
    writeCommas(commas / 2);
    file << pump;
    writeCommas(commas - commas / 2);
    file << '\n';
}

// The same as a spring catalogue: a header A,Wo,K whose empty cells run on for half of it, one
// model, and a blank row of commas for the other half.
void writeCatalogueCommasOfSize(const std::string& path, std::size_t bytes)
{
    const std::string header = "A,Wo,K";
    const std::string model = "\nM-1,1000,20\n";
    const std::size_t commas = bytes - std::min(bytes, header.size() + model.size() + 1);
    const std::string block(1 << 16, ',');
    std::ofstream file(path, std::ios::binary);
    auto writeCommas = [&file, &block](std::size_t count) {
        for (; count >= block.size(); count -= block.size())
            file << block;
        file << block.substr(0, count);
    };
    file << header;
    writeCommas(commas / 2);
    file << model;
    writeCommas(commas - commas / 2);
    file << '\n';
}

// An ordinary catalogue of the given size, models made up as the selection benchmarks' are,
// with a remark each; one model at least.
void writeCatalogueOfSize(const std::string& path, std::size_t bytes)
{
    std::ofstream file(path, std::ios::binary);
    const std::string header = "A,Wo,Ws,K,δmax,H,H_s,系列,备注\r\n";
    file << header;
    std::size_t written = header.size();
    int model = 0;
    do {
        const int rated = model % 2 == 0 ? 25 : 50;
        const double Wo = 50.0 + model % 4951;
        char line[200];
        const int length = std::snprintf(line, sizeof line,
            "G%d-%07d,%.0f,%.0f,%.6g,%.0f,%.1f,%.1f,G%d,弹簧减振器\r\n", rated, model, Wo,
            std::round(1.35 * Wo), Wo / rated, 1.2 * rated, 50.0 + 1.8 * rated, 50.0, rated);
        file.write(line, length);
        written += static_cast<std::size_t>(length);
        ++model;
    } while (written < bytes);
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

// orvelan-sheet --csv on a file of one pump set, for the memory any run takes, and on the two
// generated files: their peak memory beside three times their size plus 100 MiB.
int measureMemory(const std::filesystem::path& folder, std::size_t bytes)
{
    const std::string results = (folder / "results.csv").string();
    struct File {
        const char* name;
        void (*write)(const std::string& path, std::size_t bytes);
    };
    const File files[] = { { "one pump set", writeScheduleOfSize }, { "commas", writeCommasOfSize },
        { "ordinary schedule", writeScheduleOfSize } };
    double baseline = 0;
    for (const File& file : files) {
        const std::string schedule = (folder / "memory.csv").string();
        file.write(schedule, &file == files ? 0 : bytes);
        const auto measured = runProgram({ ORVELAN_SHEET_PROGRAM, schedule, "--csv", results });
        if (!measured) {
            std::fprintf(stderr, "orvelan-sheet --csv failed on %s\n", file.name);
            return 1;
        }
        const double size = static_cast<double>(std::filesystem::file_size(schedule)) / mebibyte;
        if (&file == files) {
            baseline = measured->peakMiB;
            std::printf("--csv, %-18s           peak %7.1f MiB, %.1f s\n", file.name, baseline,
                measured->seconds);
            continue;
        }
        const double bound = 3 * size + 100;
        const double perMiB = (measured->peakMiB - baseline) / size;
        std::printf("--csv, %-18s %6.1f MiB: peak %7.1f MiB = %.1f %c %.2f x the file, %.1f s; "
                    "bound 3 x the file + 100 = %.1f MiB  %s\n",
            file.name, size, measured->peakMiB, baseline, perMiB < 0 ? '-' : '+', std::fabs(perMiB),
            measured->seconds, bound, measured->peakMiB <= bound ? "met" : "MISSED");
    }

    // The same files as a catalogue beside a schedule of one pump set, whose springs it gives
    // itself, so that the catalogue is only read: the commas against the same bound, and an
    // ordinary catalogue by what each model it holds adds to its file.
    const std::string schedule = (folder / "one.csv").string();
    writeScheduleOfSize(schedule, 0);
    struct Catalogue {
        const char* name;
        void (*write)(const std::string& path, std::size_t bytes);
        bool commas;
    };
    const Catalogue catalogues[] = { { "commas", writeCatalogueCommasOfSize, true },
        { "ordinary catalogue", writeCatalogueOfSize, false } };
    for (const Catalogue& catalogue : catalogues) {
        const std::string path = (folder / "catalogue.csv").string();
        catalogue.write(path, bytes);
        const auto measured = runProgram(
            { ORVELAN_SHEET_PROGRAM, schedule, "--catalogue", path, "--csv", results });
        if (!measured) {
            std::fprintf(stderr, "orvelan-sheet --catalogue failed on %s\n", catalogue.name);
            return 1;
        }
        const double size = static_cast<double>(std::filesystem::file_size(path)) / mebibyte;
        const double bound = 3 * size + 100;
        if (catalogue.commas) {
            std::printf("--catalogue, %-18s %6.1f MiB: peak %7.1f MiB, %.1f s; bound 3 x the file "
                        "+ 100 = %.1f MiB  %s\n",
                catalogue.name, size, measured->peakMiB, measured->seconds, bound,
                measured->peakMiB <= bound ? "met" : "MISSED");
            continue;
        }
        std::ifstream lines(path, std::ios::binary);
        const auto models = std::count(std::istreambuf_iterator<char>(lines), {}, '\n') - 1;
        // Its bytes go once decoded, so that the models are held beside its text alone.
        const double perModel = (measured->peakMiB - baseline - 2 * size) * mebibyte / models;
        std::printf("--catalogue, %-18s %6.1f MiB, %ld models: peak %7.1f MiB, %.1f s; "
                    "%.1f MiB + 2 x the file + %.0f bytes a model\n",
            catalogue.name, size, static_cast<long>(models), measured->peakMiB, measured->seconds,
            baseline, perModel);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int small = argc > 2 ? std::atoi(argv[1]) : 1000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const int mebibytes = argc > 4 ? std::atoi(argv[4]) : 50;
    if (small <= 0 || large <= small || runs <= 0 || mebibytes <= 0) {
        std::fprintf(stderr, "usage: %s [SMALL LARGE [RUNS [MEBIBYTES]]]  with 0 < SMALL < LARGE\n",
            argv[0]);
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
            const auto measured = runProgram({ ORVELAN_SHEET_PROGRAM, schedule, "-o", pdf });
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
    if (status != 0) {
        std::filesystem::remove_all(folder);
        return status;
    }

    const double rowRatio = static_cast<double>(large) / small;
    char label[64];
    std::snprintf(label, sizeof label, "t(%d) / t(%d)", large, small);
    printRatio(label, { median(sizes[1].seconds) / median(sizes[0].seconds) }, rowRatio * 1.1);
    std::snprintf(label, sizeof label, "peak memory(%d) / (%d)", large, small);
    printRatio(label, { median(sizes[1].peakMiB) / median(sizes[0].peakMiB) }, 1.2);

    status = measureMemory(folder, static_cast<std::size_t>(mebibytes) * 1024 * 1024);
    std::filesystem::remove_all(folder);
    return status;
}
