#include "sheet_tool/sheet_tool.h"

#include "outputs/error_causes.h"
#include "outputs/output_target.h"
#include "schedule/results_csv.h"
#include "schedule/row_sheet.h"
#include "schedule/schedule_reader.h"
#include "selection/catalogue_reader.h"
#include "selection/spring_sheet.h"
#include "sheet_pages/schedule_pdf.h"
#include "sheet_pages/sheet_document.h"
#include "sheet_tool/tool_progress.h"
#include "tables/capped_list.h"

#include <QFile>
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

QString cannotRead(const QString& fileName, const QFile& file, SystemError error)
{
    return fileName + u": 无法读取："_s
        + causeOfFailure(fileName, error, FileUse::Reading, file.errorString());
}

// A cell that is neither blank nor a number still gives its sheet, which shows what follows from
// it; the tool says where it is, once, the first twenty such cells by their lines and the rest by
// their count.
void warnOfUnreadableCells(const QString& fileName, const Schedule& schedule, qsizetype row,
    const SheetInputs& inputs, CappedList<QString>& warned)
{
    for (const QuantityId column : scheduleColumns()) {
        const Quantity& field = quantity(column);
        if (!field.field || field.type != QuantityType::Number)
            continue;
        const SheetField& cell = inputs.*field.field;
        if (isBlank(cell) || !std::isnan(cell.value))
            continue;
        if (!warned.isFull()) {
            const QString line
                = u"%1:%2: %3: %4"_s.arg(fileName, QString::number(schedule.line(row)),
                    schedule.headerOf(column), notANumberText(cell.text));
            printError(line);
            warned.add(line);
        } else {
            warned.add({});
        }
    }
}

// The bytes of an input file, or the line that says why they cannot be read.
std::variant<QByteArray, QString> readInput(const QString& fileName)
{
    QFile input(fileName);
    clearSystemError();
    if (!input.open(QIODevice::ReadOnly))
        return cannotRead(fileName, input, lastSystemError());
    clearSystemError();
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return cannotRead(fileName, input, lastSystemError());
    return bytes;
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
    auto inputsOf = [&](qsizetype row) { return completedInputs(schedule.row(row), settings); };
    // Threads that share the rule's work over a large catalogue, for the whole run.
    QThreadPool workers;
    // A row's inputs and its sheet, as the catalogue, if any, chooses or completes its spring.
    auto sheetOfRow
        = [&](qsizetype row) { return ::sheetOfRow(schedule.row(row), settings, &workers); };
    // A model the catalogue lacks is named, once, and its row keeps its own data.
    auto warnOfUnknownModel = [&](qsizetype row, const SheetInputs& inputs) {
        if (namesAModelNotInCatalogue(inputs, settings))
            printError(u"%1:%2: %3: %4"_s.arg(options.schedule, QString::number(schedule.line(row)),
                schedule.headerOf(QuantityId::A), modelNotInCatalogueText(inputs, *catalogue)));
    };

    const QString title = u"隔振计算书 "_s + QFileInfo(options.schedule).completeBaseName();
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
    auto fail = [&progress](const OutputTarget& output) {
        progress.interrupt();
        printError(output.errorLine());
        return exitCannotWrite;
    };
    const ResultsCsv table;
    auto writeCsv = [&](const SheetInputs& inputs, const CalculationSheet& sheet) {
        csv.device().write(table.line(inputs, sheet));
    };

    // One pass over the rows builds each sheet once for its line of the summary (with the pages
    // it will take) and, when the table is a file, for its line of the table; the pages, drawn
    // after the summary, build them again rather than hold them all.
    const bool csvNow = csv.isWanted() && !csv.isStream();
    QList<SheetSummaryLine> summary;
    std::optional<SheetPagination> pagination;
    if (pdf.isWanted()) {
        summary.reserve(schedule.rowCount());
        pagination.emplace();
    }
    progress.beginPass(
        csvNow ? csv.shownName() : options.schedule, schedule.rowCount(), ToolProgress::Unit::Rows);
    if (csvNow)
        csv.device().write(table.header());
    CappedList<QString> unreadable;
    for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
        const SheetInputs given = inputsOf(row);
        warnOfUnreadableCells(options.schedule, schedule, row, given, unreadable);
        warnOfUnknownModel(row, given);
        const auto [inputs, sheet] = sheetOfRow(row);
        if (csvNow)
            writeCsv(inputs, sheet);
        if (pagination) {
            summary << summaryLineOf(sheet);
            summary.last().pages = pagination->pageCount(sheet);
        }
        progress.rowDone();
    }
    pagination.reset();
    if (unreadable.omitted() > 0)
        printError(
            options.schedule + u": "_s + omittedSummary(unreadable, u"不是数字的单元格", u"个"));
    if (csvNow && !csv.finish())
        return fail(csv);
    progress.endPass();

    // What has gone to a stream cannot be taken back, so the streams are written last: a file
    // that fails leaves them unwritten, and a stream that fails leaves every file uncommitted.
    auto writePdf = [&] {
        progress.beginPass(pdf.shownName(), schedule.rowCount(), ToolProgress::Unit::Pages);
        const bool written = writeSchedulePdf(
            pdf.device(), title, std::move(summary),
            [&sheetOfRow](qsizetype row) { return sheetOfRow(row).sheet; },
            [&progress] { progress.rowDone(); });
        if (!pdf.finish(written))
            return false;
        progress.endPass();
        return true;
    };
    if (pdf.isWanted() && !pdf.isStream() && !writePdf())
        return fail(pdf);
    if (csv.isWanted() && csv.isStream()) {
        progress.beginPass(csv.shownName(), schedule.rowCount(), ToolProgress::Unit::Rows);
        csv.device().write(table.header());
        for (qsizetype row = 0; row < schedule.rowCount(); ++row) {
            const auto [inputs, sheet] = sheetOfRow(row);
            writeCsv(inputs, sheet);
            progress.rowDone();
        }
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
