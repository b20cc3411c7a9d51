#include "schedule_export/schedule_export.h"

#include "sheet_pages/schedule_pdf.h"
#include "sheet_pages/sheet_document.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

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

RowSheet ScheduleExport::sheetOf(qsizetype row) const
{
    return sheetOfRow(schedule_.row(row), settings_, workers_);
}

// A cell that is neither blank nor a number still gives its sheet, which shows what follows from
// it; the run says where it is, once, the first twenty such cells by their lines and the rest by
// their count.
void ScheduleExport::warnOfUnreadableCells(qsizetype row, const SheetInputs& inputs)
{
    for (const QuantityId column : scheduleColumns()) {
        const Quantity& field = quantity(column);
        if (!field.field || field.type != QuantityType::Number)
            continue;
        const SheetField& cell = inputs.*field.field;
        if (isBlank(cell) || !std::isnan(cell.value))
            continue;
        if (!unreadable_.isFull()) {
            const QString line
                = u"%1:%2: %3: %4"_s.arg(scheduleName_, QString::number(schedule_.line(row)),
                    schedule_.headerOf(column), notANumberText(cell.text));
            if (warn)
                warn(line);
            unreadable_.add(line);
        } else {
            unreadable_.add({});
        }
    }
}

bool ScheduleExport::readRows(QIODevice* table, bool forBook)
{
    // One pass builds each sheet once for its line of the summary (with the pages it will take)
    // and for its line of the table; the pages, drawn after the summary, build them again rather
    // than hold them all.
    summary_.clear();
    std::optional<SheetPagination> pagination;
    if (forBook) {
        summary_.reserve(schedule_.rowCount());
        pagination.emplace();
    }
    if (table)
        table->write(table_.header());
    for (qsizetype row = 0; row < schedule_.rowCount(); ++row) {
        if (cancelled())
            return false;
        const SheetInputs given = completedInputs(schedule_.row(row), settings_);
        warnOfUnreadableCells(row, given);
        if (warn && namesAModelNotInCatalogue(given, settings_))
            warn(u"%1:%2: %3: %4"_s.arg(scheduleName_, QString::number(schedule_.line(row)),
                schedule_.headerOf(QuantityId::A),
                modelNotInCatalogueText(given, *settings_.catalogue)));
        const auto [inputs, sheet] = sheetOf(row);
        if (table)
            table->write(table_.line(inputs, sheet));
        if (pagination) {
            summary_ << summaryLineOf(sheet);
            summary_.last().pages = pagination->pageCount(sheet);
        }
        if (rowDone)
            rowDone();
    }
    if (warn && unreadable_.omitted() > 0)
        warn(scheduleName_ + u": "_s + omittedSummary(unreadable_, u"不是数字的单元格", u"个"));
    return true;
}

bool ScheduleExport::writeBook(QIODevice& book)
{
    return writeSchedulePdf(
        book, bookTitle(), std::move(summary_),
        [this](qsizetype row) { return sheetOf(row).sheet; },
        [this] {
            if (rowDone)
                rowDone();
        },
        cancel);
}

bool ScheduleExport::writeTable(QIODevice& table)
{
    table.write(table_.header());
    for (qsizetype row = 0; row < schedule_.rowCount(); ++row) {
        if (cancelled())
            return false;
        const auto [inputs, sheet] = sheetOf(row);
        table.write(table_.line(inputs, sheet));
        if (rowDone)
            rowDone();
    }
    return true;
}
