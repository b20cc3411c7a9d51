/*
 * Writes the table, then the book, through one ScheduleExport, and puts both in place only after
 * each has been finished. A failure leaves its words in the error string and ends the run, while a
 * cancel ends it with the string empty. The row and page counts are atomics, so another thread can
 * read the progress meanwhile.
 */
#include "schedule_window/export_run.h"

#include "outputs/output_target.h"
#include "schedule_export/schedule_export.h"

using namespace Qt::StringLiterals;

ExportRun::ExportRun(Schedule schedule, const QString& scheduleName, const QString& book,
    const QString& table, std::shared_ptr<const RowSettings> settings, QThreadPool* workers,
    const SheetFont* face)
    : schedule_(std::move(schedule))
    , scheduleName_(scheduleName)
    , book_(book)
    , table_(table)
    , settings_(std::move(settings))
    , workers_(workers)
    , face_(face)
{
}

void ExportRun::run()
{
    OutputTarget book(book_);
    OutputTarget table(table_);
    // Both are opened before any row is computed, so that a path that cannot be written ends the
    // run at once.
    for (OutputTarget* output : { &book, &table }) {
        if (output->isWanted() && !output->open()) {
            error = output->errorLine();
            return;
        }
    }
    ScheduleExport writer(schedule_, scheduleName_, settings_->run(), workers_);
    writer.cancel = &cancel;
    writer.face = face_;
    writer.rowDone = [this] { ++done_; };
    if (table.isWanted()) {
        if (!writer.writeTable(table.device()))
            return;
        if (!table.finish()) {
            error = table.errorLine();
            return;
        }
    }
    if (book.isWanted()) {
        // Zeroed before the flag is raised: figures() reads the flag first, so it never shows the
        // table's rows as pages.
        done_ = 0;
        writingBook_ = true;
        const bool written = writer.writeBook(book.device());
        // writeBook returns false for a cancel as well as for a failure; looking at the flag first
        // keeps a cancel from being reported as an error.
        if (cancel.load())
            return;
        if (!book.finish(written)) {
            error = book.errorLine();
            return;
        }
    }
    // Both are whole before either is put in place.
    for (OutputTarget* output : { &table, &book }) {
        if (output->isWanted() && !output->commit()) {
            error = output->errorLine();
            return;
        }
    }
}

ProgressFigures ExportRun::figures() const
{
    if (writingBook_.load())
        return { done_.load(), schedule_.rowCount(), u"页"_s, u"写计算书"_s };
    return { done_.load(), schedule_.rowCount(), u"行"_s, u"计算各行"_s };
}
