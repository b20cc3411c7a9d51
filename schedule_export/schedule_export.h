#pragma once

// A whole schedule written out as orvelan-sheet writes it: the results table and the book of
// sheets (a summary, then every row's sheet), onto devices the caller opens and commits, so that
// the batch tool and the schedule window write the very same bytes. Each row is judged as any run
// judges it (schedule/row_sheet.h). Progress after every row or page, a cancel looked at between
// them, and the rows' warnings as lines for whoever shows them.

#include "schedule/results_csv.h"
#include "schedule/row_sheet.h"
#include "schedule/schedule_reader.h"
#include "tables/capped_list.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

class QThreadPool;

class ScheduleExport {
public:
    // The schedule, as its name is given in messages and the book's title; the workers, where
    // given, share the rule's work over a large catalogue. Both must outlive the export.
    ScheduleExport(const Schedule& schedule, const QString& scheduleName,
        ScheduleRunSettings settings, QThreadPool* workers = nullptr);

    // Called after each row or page of a pass, for progress.
    std::function<void()> rowDone;
    // Set from another thread to stop at the next row or page; the pass then returns false.
    const std::atomic<bool>* cancel = nullptr;
    // Each warning of the rows, as a line "FILE:LINE: column: what", when the rows are read.
    std::function<void(const QString&)> warn;

    // One pass over the rows, each judged once: the results table onto `table` when given, and
    // the summary that a book written afterwards needs when `forBook`. The rows' warnings are
    // given in this pass: cells that are no number (the first twenty, then their count) and
    // models the catalogue lacks.
    bool readRows(QIODevice* table, bool forBook);
    // The book onto a device, after readRows(…, true).
    bool writeBook(QIODevice& book);
    // The results table in a pass of its own.
    bool writeTable(QIODevice& table);

    // The book's title in its metadata: "隔振计算书 " and the schedule's file name without its
    // extension.
    QString bookTitle() const;

private:
    RowSheet sheetOf(qsizetype row) const;
    bool cancelled() const { return cancel && cancel->load(); }
    void warnOfUnreadableCells(qsizetype row, const SheetInputs& inputs);

    const Schedule& schedule_;
    QString scheduleName_;
    ScheduleRunSettings settings_;
    QThreadPool* workers_;
    const ResultsCsv table_;
    QList<SheetSummaryLine> summary_;
    CappedList<QString> unreadable_;
};
