#include "schedule_export/schedule_export.h"

#include "schedule_export/ordered_work.h"
#include "sheet_pages/schedule_book.h"

#include <QFileInfo>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Rows that a thread builds the table's lines of at a time: enough to outweigh handing them over.
constexpr qsizetype rowsPerRun = 64;

} // namespace

ScheduleExport::ScheduleExport(const Schedule& schedule, const QString& scheduleName,
    ScheduleRunSettings settings, QThreadPool* workers)
    : schedule_(schedule)
    , scheduleName_(scheduleName)
    , settings_(std::move(settings))
    , workers_(workers)
{
}

QString ScheduleExport::bookTitle() const
{
    return u"隔振计算书 "_s + QFileInfo(scheduleName_).completeBaseName();
}

// One thread shares the rule's work with the workers; several share the rows instead.
QThreadPool* ScheduleExport::ruleWorkers() const
{
    return bookThreads(jobs) > 1 ? nullptr : workers_;
}

ScheduleExport::RowWarnings ScheduleExport::warningsOf(
    qsizetype row, const SheetInputs& given) const
{
    RowWarnings warnings;
    for (const QuantityId column : scheduleColumns()) {
        const Quantity& field = quantity(column);
        if (!field.field || field.type != QuantityType::Number)
            continue;
        const SheetField& cell = given.*field.field;
        if (!isBlank(cell) && std::isnan(cell.value))
            warnings.unreadable.append({ column, cell.text });
    }
    // A model the catalogue lacks is named, once, and its row keeps its own data.
    if (namesAModelNotInCatalogue(given, settings_))
        warnings.unknownModel = u"%1:%2: %3: %4"_s.arg(scheduleName_,
            QString::number(schedule_.line(row)), schedule_.headerOf(QuantityId::A),
            modelNotInCatalogueText(given, *settings_.catalogue));
    return warnings;
}

// A cell that is neither blank nor a number still gives its sheet, which shows what follows from
// it; the run says where it is, once, the first twenty such cells by their lines and the rest by
// their count.
void ScheduleExport::giveWarnings(qsizetype row, const RowWarnings& warnings)
{
    if (warned_)
        return;
    for (const auto& [column, text] : warnings.unreadable) {
        if (unreadable_.isFull()) {
            unreadable_.add({});
            continue;
        }
        const QString line = u"%1:%2: %3: %4"_s.arg(scheduleName_,
            QString::number(schedule_.line(row)), schedule_.headerOf(column), notANumberText(text));
        if (warn)
            warn(line);
        unreadable_.add(line);
    }
    if (warn && warnings.unknownModel)
        warn(*warnings.unknownModel);
}

void ScheduleExport::endWarnings()
{
    if (warned_)
        return;
    warned_ = true;
    if (warn && unreadable_.omitted() > 0)
        warn(scheduleName_ + u": "_s + omittedSummary(unreadable_, u"不是数字的单元格", u"个"));
}

// Only what the table reads of each sheet is built, on the run's threads, a run of rows each, and
// the lines written in the rows' order.
bool ScheduleExport::writeTable(QIODevice& table)
{
    struct TableRow {
        qsizetype row;
        RowWarnings warnings;
        QByteArray line;
    };
    table.write(table_.header());
    QThreadPool* workers = ruleWorkers();
    const bool warning = !warned_;
    const bool whole = doInOrder<TableRow>(
        schedule_.rowCount(), rowsPerRun, bookThreads(jobs),
        [&](qsizetype row) {
            const SheetInputs given = completedInputs(schedule_.row(row), settings_);
            const RowSheet built = sheetOfRow(given, settings_, workers, SheetContent::ResultsOnly);
            return TableRow { row, warning ? warningsOf(row, given) : RowWarnings {},
                table_.line(built.inputs, built.sheet) };
        },
        [&](TableRow& done) {
            if (cancelled())
                return false;
            giveWarnings(done.row, done.warnings);
            table.write(done.line);
            if (rowDone)
                rowDone();
            return true;
        });
    if (!whole)
        return false;
    endWarnings();
    return true;
}

// The sheets are built and drawn on the book's threads, and what each row says is given in the
// rows' order as its sheet goes in.
bool ScheduleExport::writeBook(QIODevice& book)
{
    BookRequest request;
    request.title = bookTitle();
    request.sheetCount = schedule_.rowCount();
    request.jobs = jobs;
    request.cancel = cancel;
    request.face = face;
    const bool warning = !warned_;
    QThreadPool* workers = ruleWorkers();
    request.sheetOf = [this, warning, workers](qsizetype row) {
        const SheetInputs given = completedInputs(schedule_.row(row), settings_);
        BookSheet sheet { sheetOfRow(given, settings_, workers).sheet };
        if (warning)
            sheet.done
                = [this, row, warnings = warningsOf(row, given)] { giveWarnings(row, warnings); };
        return sheet;
    };
    request.progress = [this](qsizetype, qsizetype) {
        if (rowDone)
            rowDone();
    };
    const BookOutcome outcome = writeScheduleBook(book, request);
    if (outcome == BookOutcome::Cancelled)
        return false;
    endWarnings();
    return outcome == BookOutcome::Written;
}
