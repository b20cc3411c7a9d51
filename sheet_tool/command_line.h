#pragma once

#include <QString>
#include <QStringList>
#include <variant>

// What `orvelan-sheet` is asked to do.
struct SheetToolOptions {
    QString schedule; // the CSV file to read
    QString pdf; // the sheets to write; empty for none
    QString csv; // the results table to write; empty for none
    // The isolation efficiency required of the rows that leave T_req blank, as typed (a
    // percentage between 0 and 100); empty for the usual 90 %.
    QString target;
    // The spring catalogue to choose from and to complete rows with; empty for none.
    QString catalogue;
    bool progress = false; // show progress even when stderr is no terminal
    // How many threads draw the PDF's sheets: 0 for as many as the machine has cores.
    int jobs = 0;
};

// More threads than this would only hold more pages in memory at once.
inline constexpr int maximumJobs = 256;

struct ShowHelp { };

struct UsageError {
    QString message;
};

// The arguments after the program's name: SCHEDULE.csv -o SHEET.pdf [--csv RESULTS.csv]
// [--target PERCENT] [--catalogue CATALOGUE.csv] [--jobs N] [--progress], in any order, with
// "--output=FILE", "--csv=FILE", "--target=PERCENT", "--catalogue=FILE" and "--jobs=N" as well. At
// least one output is needed; "-" as an output is standard output.
std::variant<SheetToolOptions, ShowHelp, UsageError> parseCommandLine(const QStringList& arguments);

// The text of --help, in Chinese, with the columns the reader takes.
QString helpText();

// The exit statuses, as sysexits.h has them.
enum ExitStatus : int {
    exitSuccess = 0,
    exitBadData = 2, // the schedule or the catalogue cannot be used
    exitUsage = 64, // the command line is wrong
    exitNoInput = 66, // the schedule or the catalogue cannot be read
    exitUnavailable = 69, // Qt cannot start: its platform plugin is missing
    exitCannotWrite = 73, // an output cannot be written
};
