#include "sheet_tool/sheet_tool.h"

#include "outputs/error_causes.h"
#include "outputs/output_target.h"
#include "schedule/schedule_reader.h"
#include "schedule_export/schedule_export.h"
#include "selection/catalogue_reader.h"
#include "sheet_tool/tool_progress.h"
#include "tables/input_file.h"

#include <QThreadPool>
#include <cstdio>
#include <memory>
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

// One run of the tool: the inputs read whole, then each output written in its turn through the
// schedule's export, which the schedule window writes through as well. Every step that stops the
// run gives the exit status.
class SheetToolRun {
public:
    SheetToolRun(const SheetToolOptions& options, QDate date)
        : options_(options)
        , date_(date)
        , pdf_(options.pdf)
        , csv_(options.csv)
        , progress_(ToolProgress::styleFor(options.progress))
    {
    }

    int run();

private:
    std::optional<int> readCatalogueFile();
    std::optional<int> readScheduleFile();
    std::optional<int> openOutputs();

    bool writeTable();
    bool writeBook();
    int fail(const OutputTarget& output);

    const SheetToolOptions& options_;
    const QDate date_;
    std::optional<SpringCatalogue> catalogue_;
    std::optional<Schedule> schedule_;
    // Threads that share the rule's work over a large catalogue, for the whole run.
    QThreadPool workers_;
    std::unique_ptr<ScheduleExport> export_;
    OutputTarget pdf_;
    OutputTarget csv_;
    ToolProgress progress_;
};

std::optional<int> SheetToolRun::readCatalogueFile()
{
    if (options_.catalogue.isEmpty())
        return std::nullopt;
    auto bytes = readInput(options_.catalogue);
    if (const auto* cause = std::get_if<QString>(&bytes)) {
        printError(*cause);
        return exitNoInput;
    }
    auto read = readCatalogue(std::get<QByteArray>(bytes), options_.catalogue);
    if (const auto* fault = std::get_if<CatalogueError>(&read)) {
        printError(fault->text());
        return exitBadData;
    }
    catalogue_ = std::get<SpringCatalogue>(std::move(read));
    for (const QString& warning : catalogue_->warnings)
        printError(warning);
    return std::nullopt;
}

std::optional<int> SheetToolRun::readScheduleFile()
{
    auto input = readInput(options_.schedule);
    if (const auto* cause = std::get_if<QString>(&input)) {
        printError(*cause);
        return exitNoInput;
    }
    // The bytes go once decoded: the schedule keeps its decoded text.
    QByteArray bytes = std::get<QByteArray>(std::move(input));
    input = QByteArray();
    auto read = readSchedule(std::move(bytes), options_.schedule,
        catalogue_ ? scheduleRequiredColumnsBesideACatalogue() : scheduleRequiredColumns());
    if (const auto* fault = std::get_if<ScheduleError>(&read)) {
        printError(fault->text());
        return exitBadData;
    }
    schedule_ = std::get<Schedule>(std::move(read));
    for (const QString& warning : schedule_->warnings)
        printError(warning);
    return std::nullopt;
}

std::optional<int> SheetToolRun::openOutputs()
{
    // Streams are opened first: a FIFO's open waits for its reader, and no file is begun while it
    // does.
    for (const bool streams : { true, false }) {
        for (OutputTarget* output : { &pdf_, &csv_ }) {
            if (output->isWanted() && output->isStream() == streams && !output->open()) {
                printError(output->errorLine());
                return exitCannotWrite;
            }
        }
    }
    return std::nullopt;
}

bool SheetToolRun::writeTable()
{
    progress_.beginPass(csv_.shownName(), schedule_->rowCount(), ToolProgress::Unit::Rows);
    export_->writeTable(csv_.device());
    if (!csv_.finish())
        return false;
    progress_.endPass();
    return true;
}

bool SheetToolRun::writeBook()
{
    progress_.beginPass(pdf_.shownName(), schedule_->rowCount(), ToolProgress::Unit::Pages);
    if (!pdf_.finish(export_->writeBook(pdf_.device())))
        return false;
    progress_.endPass();
    return true;
}

int SheetToolRun::fail(const OutputTarget& output)
{
    progress_.interrupt();
    printError(output.errorLine());
    return exitCannotWrite;
}

int SheetToolRun::run()
{
    // The catalogue first: a fault in it stops the run before the schedule is read at all.
    if (const auto status = readCatalogueFile())
        return *status;
    if (const auto status = readScheduleFile())
        return *status;
    if (const auto status = openOutputs())
        return *status;

    // What a row leaves blank and the run supplies: today's date, and the requirement given for
    // the whole schedule.
    const ScheduleRunSettings settings { catalogue_ ? &*catalogue_ : nullptr, options_.target,
        date_ };
    export_ = std::make_unique<ScheduleExport>(*schedule_, options_.schedule, settings, &workers_);
    export_->jobs = options_.jobs;
    export_->warn = printError;
    export_->rowDone = [this] { progress_.rowDone(); };

    // What has gone to a stream cannot be taken back, so the streams are written last: a file
    // that fails leaves them unwritten, and a stream that fails leaves every file uncommitted.
    if (csv_.isWanted() && !csv_.isStream() && !writeTable())
        return fail(csv_);
    if (pdf_.isWanted() && !pdf_.isStream() && !writeBook())
        return fail(pdf_);
    if (csv_.isWanted() && csv_.isStream() && !writeTable())
        return fail(csv_);
    if (pdf_.isWanted() && pdf_.isStream() && !writeBook())
        return fail(pdf_);
    // Every output is complete before any file is committed, so that a failure of one leaves the
    // files as they were, as far as the file system allows.
    for (OutputTarget* output : { &pdf_, &csv_ }) {
        if (output->isWanted() && !output->commit())
            return fail(*output);
    }
    return exitSuccess;
}

} // namespace

int runSheetTool(const SheetToolOptions& options, QDate date)
{
    return SheetToolRun(options, date).run();
}
