#include "schedule_window/row_workers.h"

#include <QThread>
#include <algorithm>

namespace {

// A worker takes a few jobs at a time, so that the queue's lock is taken seldom, and hands its
// outcomes over at once, so that the window shows them as they come.
constexpr std::size_t jobsTaken = 4;

} // namespace

RowOutcome judgeRow(const RowJob& job, QThreadPool* workers)
{
    return outcomeOf(sheetOfRow(job.inputs, job.settings->run(), workers));
}

RowWorkers::RowWorkers(QObject* parent)
    : QObject(parent)
{
    // One thread is left to the window.
    const int count = std::max(1, QThread::idealThreadCount() - 1);
    stop_.assign(std::size_t(count), false);
    for (int i = 0; i < count; ++i) {
        threads_.emplace_back(QThread::create([this, i] { work(std::size_t(i)); }));
        threads_.back()->start();
    }
}

RowWorkers::~RowWorkers()
{
    {
        const std::lock_guard lock(mutex_);
        queue_.clear();
    }
    // One thread ends at a time. Under Wine, with all of them woken to end at once, the program
    // hung as it exited, in the C runtime's last destructor waiting for the lock of MinGW's
    // threads library on its thread-local keys, which the ended threads had left taken.
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        {
            const std::lock_guard lock(mutex_);
            stop_[i] = true;
        }
        wake_.notify_all();
        threads_[i]->wait();
    }
}

void RowWorkers::submit(std::vector<RowJob> jobs)
{
    {
        const std::lock_guard lock(mutex_);
        outstanding_ += qsizetype(jobs.size());
        for (RowJob& job : jobs)
            queue_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void RowWorkers::dropQueued()
{
    const std::lock_guard lock(mutex_);
    outstanding_ -= qsizetype(queue_.size());
    queue_.clear();
}

qsizetype RowWorkers::outstanding() const
{
    const std::lock_guard lock(mutex_);
    return outstanding_;
}

void RowWorkers::work(std::size_t index)
{
    std::vector<RowJob> taken;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this, index] { return stop_[index] || !queue_.empty(); });
            if (stop_[index])
                return;
            while (!queue_.empty() && taken.size() < jobsTaken) {
                taken.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        std::vector<RowDone> done;
        done.reserve(taken.size());
        for (const RowJob& job : taken)
            done.push_back({ job.row, job.generation, judgeRow(job) });
        taken.clear();
        bool post = false;
        {
            const std::lock_guard lock(mutex_);
            for (RowDone& row : done)
                finished_.push_back(std::move(row));
            post = !deliveryPosted_;
            deliveryPosted_ = true;
        }
        // One delivery at a time is waiting in the window's queue, however many rows are judged
        // meanwhile: it takes them all.
        if (post)
            QMetaObject::invokeMethod(this, &RowWorkers::deliver, Qt::QueuedConnection);
    }
}

void RowWorkers::deliver()
{
    std::vector<RowDone> done;
    {
        const std::lock_guard lock(mutex_);
        done.swap(finished_);
        deliveryPosted_ = false;
        outstanding_ -= qsizetype(done.size());
    }
    if (!done.empty())
        emit judged(done);
}
