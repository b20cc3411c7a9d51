#pragma once

// The schedule being edited in the window: the document, its table and the undo stack, kept in
// step. Every change of the document goes through here as one undo step; the rows it touched are
// judged again, a few at once on the window's thread, many on the workers, and the table is told.

#include "schedule/schedule_document.h"
#include "schedule_window/row_workers.h"
#include "schedule_window/schedule_table_model.h"

#include <QObject>
#include <QUndoStack>
#include <deque>
#include <memory>

class QThreadPool;

class ScheduleEditor : public QObject {
    Q_OBJECT

public:
    // pool, where given, shares the rule's work when a row is judged on the window's thread.
    explicit ScheduleEditor(QThreadPool* pool, QObject* parent = nullptr);
    ~ScheduleEditor() override;

    // Shows a schedule just read, with an empty undo stack, and judges every row.
    void setDocument(std::unique_ptr<ScheduleDocument> document);
    // Lets the schedule go.
    void clear();
    const ScheduleDocument* document() const { return document_.get(); }
    ScheduleDocument* document() { return document_.get(); }
    ScheduleTableModel* model() { return model_; }
    QUndoStack* undoStack() { return undo_; }

    // What the rows are judged with; every row is judged again with new settings.
    void setSettings(RowSettings settings);
    std::shared_ptr<const RowSettings> settings() const { return settings_; }

    // Writes cells as one undo step named `what`. The spring data in `chosen` are marked in their
    // rows as 全部选型's.
    void write(const QList<CellWrite>& cells, const QString& what,
        const QHash<RecordId, QuantitySet>& chosen = {});
    void insertRows(qsizetype position, qsizetype count);
    void removeRows(const QList<qsizetype>& rows);

    // An undo step's change put back (forward = false) or done again.
    void apply(const ScheduleChange& change, bool forward,
        const QHash<RecordId, std::pair<QuantitySet, QuantitySet>>& chosen);

    // How many rows are still to be judged, and how many were when this pass of judging began.
    qsizetype unjudged() const { return model_->unjudgedCount(); }
    qsizetype judgingTotal() const { return judgingTotal_; }
    bool isJudging() const { return unjudged() > 0; }

signals:
    // Rows were judged; `done` of the `total` of this pass.
    void judgedSome(qsizetype done, qsizetype total);
    // Every row has its outcome.
    void allJudged();

private:
    void judge(const QList<RecordId>& rows);
    void judgeAll();
    void feed();
    void take(const std::vector<RowDone>& done);
    RowJob jobFor(qsizetype row) const;
    QList<RecordId> rowsOf(const ScheduleChange& change) const;

    QThreadPool* pool_;
    std::unique_ptr<ScheduleDocument> document_;
    ScheduleTableModel* model_;
    QUndoStack* undo_;
    RowWorkers* workers_;
    std::shared_ptr<const RowSettings> settings_;
    std::deque<RecordId> toFeed_; // rows to be sent to the workers
    qsizetype judgingTotal_ = 0;
    bool feedPosted_ = false;
    void reportProgress();
};
