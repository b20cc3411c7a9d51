#pragma once

// A whole schedule written out as orvelan-sheet writes it: the results table and the book of
// sheets (a summary, then every row's sheet), onto devices the caller opens and commits, so that
// the batch tool and the schedule window write the very same bytes. Each row is judged as any run
// judges it (schedule/row_sheet.h). The rows are built, and the book's sheets drawn, on threads,
// and what comes of them is written in the rows' order, so that the bytes are the same whatever
// the number of threads. Progress after every row or page, a cancel looked at between them, and
// the rows' warnings as lines for whoever shows them.

#include "schedule/results_csv.h"
#include "schedule/row_sheet.h"
#include "schedule/schedule_reader.h"
#include "tables/capped_list.h"

#include <QIODevice>
#include <QString>
#include <atomic>
#include <functional>

class QThreadPool;
class SheetFont;

class ScheduleExport {
public:
    // The schedule, as its name is given in messages and the book's title; the workers, where
    // given, share the rule's work over a large catalogue when the rows are built on one thread.
    // Both must outlive the export.
    ScheduleExport(const Schedule& schedule, const QString& scheduleName,
        ScheduleRunSettings settings, QThreadPool* workers = nullptr);

    // Threads that build the rows and draw the sheets; 0 for as many as the machine has cores.
    int jobs = 0;
    // The sheet's face, where the caller keeps one made on the program's main thread.
    const SheetFont* face = nullptr;
    // Called after each row or page of a pass, for progress, on the thread that writes.
    std::function<void()> rowDone;
    // Set from another thread to stop at the next row or page; the pass then returns false.
    const std::atomic<bool>* cancel = nullptr;
    // Each warning of the rows, as a line "FILE:LINE: column: what", on the thread that writes:
    // cells that are no number (the first twenty, then their count) and models the catalogue
    // lacks, given once, in the rows' order, by the first pass that is written.
    std::function<void(const QString&)> warn;

    // The results table. Returns false when cancelled.
    bool writeTable(QIODevice& table);
    // The book. Returns false when cancelled or when the device fails; what the device holds is
    // then no PDF.
    bool writeBook(QIODevice& book);

    // The book's title in its metadata: "隔振计算书 " and the schedule's file name without its
    // extension.
    QString bookTitle() const;

private:
    // What a row says on stderr, found where its sheet is built and given in the rows' order.
    struct RowWarnings {
        QList<std::pair<QuantityId, QString>> unreadable; // each column with its cell as typed
        std::optional<QString> unknownModel;
    };

    bool cancelled() const { return cancel && cancel->load(); }
    // The workers the rule may share, or none where the rows themselves are shared by threads.
    QThreadPool* ruleWorkers() const;
    RowWarnings warningsOf(qsizetype row, const SheetInputs& given) const;
    void giveWarnings(qsizetype row, const RowWarnings& warnings);
    void endWarnings();

    const Schedule& schedule_;
    QString scheduleName_;
    ScheduleRunSettings settings_;
    QThreadPool* workers_;
    const ResultsCsv table_;
    CappedList<QString> unreadable_;
    bool warned_ = false; // the rows' warnings have all been given
};
