#pragma once

// 导出计算书… and 导出结果表… on a thread of their own: the schedule as it would be saved now,
// read as orvelan-sheet reads its file, written through the batch tool's own export onto files
// put in place only when whole, so that a cancelled or failed export leaves an earlier file as it
// was.

#include "schedule/schedule_reader.h"
#include "schedule_window/row_workers.h"
#include "schedule_window/task_progress.h"

#include <atomic>
#include <memory>

class QThreadPool;
class SheetFont;

struct ExportRun {
    ExportRun(Schedule schedule, const QString& scheduleName, const QString& book,
        const QString& table, std::shared_ptr<const RowSettings> settings, QThreadPool* workers,
        const SheetFont* face);

    // Writes both outputs asked for (a path empty for none), and commits them only when both are
    // whole. Run on the export's thread.
    void run();
    // How far it has got, for its progress.
    ProgressFigures figures() const;

    std::atomic<bool> cancel { false };
    QString error; // the tool's own words, when it failed; read once it has ended

private:
    const Schedule schedule_;
    const QString scheduleName_;
    const QString book_;
    const QString table_;
    const std::shared_ptr<const RowSettings> settings_;
    QThreadPool* workers_;
    const SheetFont* face_; // the window's, made and removed on its thread
    std::atomic<qsizetype> done_ { 0 };
    std::atomic<bool> writingBook_ { false };
};
