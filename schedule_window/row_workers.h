#pragma once

// Threads that judge the rows of a schedule while the window keeps answering: the rows' inputs go
// in as jobs, their outcomes come back on the window's thread in batches, so that a schedule of a
// thousand rows with a catalogue of a thousand models is judged without the window standing still.
// Qt for Windows is built here without Qt Concurrent, so these are QThreads of their own (see
// background_task.h for why not threads Qt does not know).

#include "schedule_window/row_outcome.h"
#include "tables/csv_document.h"

#include <QDate>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class QThread;
class QThreadPool;

// What a run supplies to the rows, held for as long as any job needs it: the catalogue may be
// replaced in the window while rows are judged with the one before.
struct RowSettings {
    std::shared_ptr<const SpringCatalogue> catalogue;
    QString target;
    QDate date;

    ScheduleRunSettings run() const { return { catalogue.get(), target, date }; }
};

struct RowJob {
    RecordId row = 0;
    quint64 generation = 0; // of the row's inputs, so that an outcome of older ones is dropped
    SheetInputs inputs;
    std::shared_ptr<const RowSettings> settings;
};

struct RowDone {
    RecordId row = 0;
    quint64 generation = 0;
    RowOutcome outcome;
};

// A row's outcome, judged on the calling thread.
RowOutcome judgeRow(const RowJob& job, QThreadPool* workers = nullptr);

class RowWorkers : public QObject {
    Q_OBJECT

public:
    explicit RowWorkers(QObject* parent = nullptr);
    ~RowWorkers() override;
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    void submit(std::vector<RowJob> jobs);
    // Jobs not yet begun are dropped; those being judged are still delivered.
    void dropQueued();
    // The jobs submitted whose outcome has not been delivered yet.
    qsizetype outstanding() const;

signals:
    void judged(const std::vector<RowDone>& done);

private:
    void work(std::size_t index);
    void deliver();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<RowJob> queue_;
    std::vector<RowDone> finished_;
    qsizetype outstanding_ = 0;
    std::vector<bool> stop_; // a thread's, by its index
    bool deliveryPosted_ = false;
    std::vector<std::unique_ptr<QThread>> threads_;
};
