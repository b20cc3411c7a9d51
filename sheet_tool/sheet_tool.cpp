#include "sheet_tool/sheet_tool.h"

#include "outputs/error_causes.h"
#include "outputs/output_target.h"
#include "schedule/schedule_reader.h"
#include "schedule_export/schedule_export.h"
#include "selection/catalogue_reader.h"
#include "sheet_tool/tool_progress.h"
#include "tables/input_file.h"

#include <QFileInfo>
#include <QThreadPool>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

void printError(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
}

// The bytes of an input file, or the line that says why they cannot be read: the system's cause
// where it gives one, or that the file is larger than any schedule or catalogue (a device such as
// /dev/zero never ends).
std::variant<QByteArray, QString> readInput(const QString& fileName)
{
    auto read = readInputFile(fileName);
    if (auto* bytes = std::get_if<QByteArray>(&read))
        return std::move(*bytes);
    const InputFileFault& fault = std::get<InputFileFault>(read);
    const bool systemCause
        = fault.kind == InputFileFault::CannotOpen || fault.kind == InputFileFault::CannotRead;
    return fileName + u": 无法读取："_s
        + (systemCause ? causeOfFailure(
               fileName, { fault.posixError, fault.windowsError }, FileUse::Reading, fault.qtText)
                       : inputFileFaultText(fault));
}

} // namespace

int runSheetTool(const SheetToolOptions& options, QDate date)
{
    // The catalogue first: a fault in it stops the run before the schedule is read at all.
    std::optional<SpringCatalogue> catalogue;
    if (!options.catalogue.isEmpty()) {
        auto bytes = readInput(options.catalogue);
        if (const auto* cause = std::get_if<QString>(&bytes)) {
            printError(*cause);
            return exitNoInput;
        }
        auto read = readCatalogue(std::get<QByteArray>(bytes), options.catalogue);
        if (const auto* fault = std::get_if<CatalogueError>(&read)) {
            printError(fault->text());
            return exitBadData;
        }
        catalogue = std::get<SpringCatalogue>(std::move(read));
        for (const QString& warning : catalogue->warnings)
            printError(warning);
    }

    auto input = readInput(options.schedule);
    if (const auto* cause = std::get_if<QString>(&input)) {
        printError(*cause);
        return exitNoInput;
    }
    // The bytes go once decoded: the schedule keeps its decoded text.
    QByteArray bytes = std::get<QByteArray>(std::move(input));
    input = QByteArray();
    const auto read = readSchedule(std::move(bytes), options.schedule,
        catalogue ? scheduleRequiredColumnsBesideACatalogue() : scheduleRequiredColumns());
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        printError(fault->text());
        return exitBadData;
    }
    const Schedule& schedule = std::get<Schedule>(read);
    for (const QString& warning : schedule.warnings)
        printError(warning);

    // What a row leaves blank and the run supplies: today's date, and the requirement given for
    // the whole schedule.
    const ScheduleRunSettings settings { catalogue ? &*catalogue : nullptr, options.target, date };
    // Threads that share the rule's work over a large catalogue, for the whole run.
    QThreadPool workers;
    ScheduleExport run(schedule, options.schedule, settings, &workers);
    run.warn = printError;

    OutputTarget pdf(options.pdf);
    OutputTarget csv(options.csv);
    // Streams are opened first: a FIFO's open waits for its reader, and no file is begun while it
    // does.
    for (const bool streams : { true, false }) {
        for (OutputTarget* output : { &pdf, &csv }) {
            if (output->isWanted() && output->isStream() == streams && !output->open()) {
                printError(output->errorLine());
                return exitCannotWrite;
            }
        }
    }

    ToolProgress progress(ToolProgress::styleFor(options.progress));
    run.rowDone = [&progress] { progress.rowDone(); };
    auto fail = [&progress](const OutputTarget& output) {
        progress.interrupt();
        printError(output.errorLine());
        return exitCannotWrite;
    };

    // One pass over the rows gives the table, when it is a file, and the book's summary.
    const bool csvNow = csv.isWanted() && !csv.isStream();
    progress.beginPass(
        csvNow ? csv.shownName() : options.schedule, schedule.rowCount(), ToolProgress::Unit::Rows);
    run.readRows(csvNow ? &csv.device() : nullptr, pdf.isWanted());
    if (csvNow && !csv.finish())
        return fail(csv);
    progress.endPass();

    // What has gone to a stream cannot be taken back, so the streams are written last: a file
    // that fails leaves them unwritten, and a stream that fails leaves every file uncommitted.
    auto writePdf = [&] {
        progress.beginPass(pdf.shownName(), schedule.rowCount(), ToolProgress::Unit::Pages);
        if (!pdf.finish(run.writeBook(pdf.device())))
            return false;
        progress.endPass();
        return true;
    };
    if (pdf.isWanted() && !pdf.isStream() && !writePdf())
        return fail(pdf);
    if (csv.isWanted() && csv.isStream()) {
        progress.beginPass(csv.shownName(), schedule.rowCount(), ToolProgress::Unit::Rows);
        run.writeTable(csv.device());
        if (!csv.finish())
            return fail(csv);
        progress.endPass();
    }
    if (pdf.isWanted() && pdf.isStream() && !writePdf())
        return fail(pdf);
    // Every output is complete before any file is committed, so that a failure of one leaves the
    // files as they were, as far as the file system allows.
    for (OutputTarget* output : { &pdf, &csv }) {
        if (output->isWanted() && !output->commit())
            return fail(*output);
    }
    return exitSuccess;
}
