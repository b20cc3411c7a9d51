#include "sheet_tool/sheet_tool.h"

#include "outputs/error_causes.h"
#include "outputs/output_target.h"
#include "schedule/results_csv.h"
#include "schedule/schedule_reader.h"
#include "selection/catalogue_reader.h"
#include "selection/spring_sheet.h"
#include "sheet_pages/schedule_book.h"
#include "sheet_tool/ordered_work.h"
#include "sheet_tool/tool_progress.h"
#include "tables/capped_list.h"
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

// Rows that a thread builds the table's lines of at a time: enough to outweigh handing them over.
constexpr qsizetype rowsPerRun = 64;

// What a row says on stderr, found where its sheet is built and printed in the rows' order: its
// cells that are neither blank nor a number (capped with those of every row before), and a model
// that the catalogue lacks.
struct RowWarnings {
    QList<std::pair<QuantityId, QString>> unreadable; // each column with its cell as typed
    std::optional<QString> unknownModel;
};

// A row's inputs as the catalogue, if any, leaves them, and its sheet.
struct RowSheet {
    SheetInputs inputs;
    CalculationSheet sheet;
};

// One run of the tool: the inputs read whole, then each output written in its turn. Every step
// that stops the run gives the exit status.
class SheetToolRun {
public:
    SheetToolRun(const SheetToolOptions& options, QDate date)
        : options_(options)
        , today_(date.toString(Qt::ISODate))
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

    SheetInputs inputsOf(qsizetype row) const;
    RowWarnings warningsOf(qsizetype row, const SheetInputs& given) const;
    RowSheet sheetOf(const SheetInputs& given, SheetContent content, QThreadPool* workers) const;
    // Prints a row's warnings in the first pass over the rows; later passes find the same.
    void warn(qsizetype row, const RowWarnings& warnings);
    void endWarnings();

    bool writeTable();
    bool writeBook();
    int fail(const OutputTarget& output);

    const SheetToolOptions& options_;
    const QString today_;
    std::optional<SpringCatalogue> catalogue_;
    std::optional<Schedule> schedule_;
    // Threads that share the rule's work over a large catalogue, for the whole run.
    QThreadPool workers_;
    OutputTarget pdf_;
    OutputTarget csv_;
    ToolProgress progress_;
    const ResultsCsv table_;
    CappedList<QString> unreadable_;
    bool warned_ = false; // the rows' warnings have all been printed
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

// What a row leaves blank and the run supplies: today's date, and the requirement given for the
// whole schedule.
SheetInputs SheetToolRun::inputsOf(qsizetype row) const
{
    SheetInputs inputs = schedule_->row(row);
    if (inputs.identification.date.trimmed().isEmpty())
        inputs.identification.date = today_;
    if (isBlank(inputs.Treq) && !options_.target.isEmpty())
        inputs.Treq = sheetFieldFromText(options_.target);
    return inputs;
}

RowWarnings SheetToolRun::warningsOf(qsizetype row, const SheetInputs& given) const
{
    RowWarnings warnings;
    for (const QuantityId column : scheduleColumns()) {
        const Quantity& field = quantity(column);
        if (!field.field || field.type != QuantityType::Number)
            continue;
        const SheetField& cell = given.*field.field;
        if (!isBlank(cell) && std::isnan(cell.value))
            warnings.unreadable.append({ column, cell.text.trimmed() });
    }
    // A model the catalogue lacks is named, once, and its row keeps its own data.
    if (catalogue_ && !isBlank(given.A) && !catalogue_->find(given.A.text))
        warnings.unknownModel = u"%1:%2: %3: 型录 %4 中没有型号“%5”，按表中的弹簧数据计算"_s.arg(
            options_.schedule, QString::number(schedule_->line(row)),
            schedule_->headerOf(QuantityId::A), catalogue_->name, given.A.text.trimmed());
    return warnings;
}

// A cell that is neither blank nor a number still gives its sheet, which shows what follows from
// it; the tool says where it is, once, the first twenty such cells by their lines and the rest by
// their count.
void SheetToolRun::warn(qsizetype row, const RowWarnings& warnings)
{
    if (warned_)
        return;
    for (const auto& [column, text] : warnings.unreadable) {
        if (unreadable_.isFull()) {
            unreadable_.add({});
            continue;
        }
        const QString line = u"%1:%2: %3: 不是数字：“%4”"_s.arg(options_.schedule,
            QString::number(schedule_->line(row)), schedule_->headerOf(column),
            shortenedForList(text));
        printError(line);
        unreadable_.add(line);
    }
    if (warnings.unknownModel)
        printError(*warnings.unknownModel);
}

void SheetToolRun::endWarnings()
{
    if (warned_)
        return;
    warned_ = true;
    if (unreadable_.omitted() > 0)
        printError(
            options_.schedule + u": "_s + omittedSummary(unreadable_, u"不是数字的单元格", u"个"));
}

// The sheet of a row, with the spring the catalogue, if any, chooses or completes, the rule's work
// shared with the workers where given.
RowSheet SheetToolRun::sheetOf(
    const SheetInputs& given, SheetContent content, QThreadPool* workers) const
{
    if (!catalogue_)
        return { given, buildSheet(given, std::nullopt, content) };
    const CatalogueInputs applied = applyCatalogue(given, *catalogue_, true, workers);
    return { applied.inputs, buildCatalogueSheet(applied, *catalogue_, content) };
}

// The results table: only what the table reads of each sheet is built, on the run's threads, a
// run of rows each, and the lines written in the rows' order.
bool SheetToolRun::writeTable()
{
    progress_.beginPass(csv_.shownName(), schedule_->rowCount(), ToolProgress::Unit::Rows);
    QIODevice& device = csv_.device();
    device.write(table_.header());
    struct TableRow {
        qsizetype row;
        RowWarnings warnings;
        QByteArray line;
    };
    const int threads = bookThreads(options_.jobs);
    // One thread shares the rule's work with the workers; several share the rows instead.
    QThreadPool* workers = threads > 1 ? nullptr : &workers_;
    const bool warning = !warned_;
    doInOrder<TableRow>(
        schedule_->rowCount(), rowsPerRun, threads,
        [&](qsizetype row) {
            const SheetInputs given = inputsOf(row);
            const RowSheet built = sheetOf(given, SheetContent::ResultsOnly, workers);
            return TableRow { row, warning ? warningsOf(row, given) : RowWarnings {},
                table_.line(built.inputs, built.sheet) };
        },
        [&](TableRow& done) {
            warn(done.row, done.warnings);
            device.write(done.line);
            progress_.rowDone();
        });
    endWarnings();
    if (!csv_.finish())
        return false;
    progress_.endPass();
    return true;
}

// The book: the sheets are built and drawn on the book's threads, and what each row says on
// stderr is printed in the rows' order as its sheet goes in.
bool SheetToolRun::writeBook()
{
    progress_.beginPass(pdf_.shownName(), schedule_->rowCount(), ToolProgress::Unit::Pages);
    BookRequest request;
    request.title = u"隔振计算书 "_s + QFileInfo(options_.schedule).completeBaseName();
    request.sheetCount = schedule_->rowCount();
    request.jobs = options_.jobs;
    const bool warning = !warned_;
    // Sheets are drawn on threads of their own, so that the rule needs no more.
    QThreadPool* workers = bookThreads(options_.jobs) > 1 ? nullptr : &workers_;
    request.sheetOf = [this, warning, workers](qsizetype row) {
        const SheetInputs given = inputsOf(row);
        BookSheet book { sheetOf(given, SheetContent::Whole, workers).sheet };
        if (warning)
            book.done = [this, row, warnings = warningsOf(row, given)] { warn(row, warnings); };
        return book;
    };
    request.progress = [this](qsizetype, qsizetype) { progress_.rowDone(); };
    const BookOutcome outcome = writeScheduleBook(pdf_.device(), request);
    endWarnings();
    if (!pdf_.finish(outcome == BookOutcome::Written))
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
