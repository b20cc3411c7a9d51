#include "schedule_window/schedule_editor.h"

#include <QTimer>
#include <QUndoCommand>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// As many rows as this are judged at once on the window's thread, within a frame even with a
// large catalogue; more go to the workers.
constexpr qsizetype judgedHere = 8;
// The workers are kept this far ahead, and are fed this many rows a turn of the event loop, so
// that reading the rows' inputs never holds the window up for long.
constexpr qsizetype workersAhead = 4096;
constexpr qsizetype fedAtOnce = 256;

// One undo step: a change of the document that has been made, undone and made again.
class ScheduleCommand : public QUndoCommand {
public:
    ScheduleCommand(ScheduleEditor& editor, ScheduleChange change, const QString& what,
        QHash<RecordId, std::pair<QuantitySet, QuantitySet>> chosen)
        : QUndoCommand(what)
        , editor_(editor)
        , change_(std::move(change))
        , chosen_(std::move(chosen))
    {
    }
    void undo() override { editor_.apply(change_, false, chosen_); }
    void redo() override
    {
        // Pushed after the change was made.
        if (done_)
            editor_.apply(change_, true, chosen_);
        done_ = true;
    }

private:
    ScheduleEditor& editor_;
    ScheduleChange change_;
    QHash<RecordId, std::pair<QuantitySet, QuantitySet>> chosen_;
    bool done_ = false;
};

} // namespace

ScheduleEditor::ScheduleEditor(QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , pool_(pool)
    , model_(new ScheduleTableModel(this))
    , undo_(new QUndoStack(this))
    , workers_(new RowWorkers(this))
    , settings_(std::make_shared<RowSettings>())
{
    connect(workers_, &RowWorkers::judged, this, &ScheduleEditor::take);
    model_->setWriter([this](const QList<CellWrite>& cells) { write(cells, u"编辑单元格"_s); });
}

ScheduleEditor::~ScheduleEditor()
{
    // The model reads the document until it goes.
    model_->setDocument(nullptr);
}

void ScheduleEditor::setDocument(std::unique_ptr<ScheduleDocument> document)
{
    workers_->dropQueued();
    toFeed_.clear();
    undo_->clear();
    model_->setDocument(document.get());
    document_ = std::move(document);
    judgeAll();
}

void ScheduleEditor::clear()
{
    workers_->dropQueued();
    toFeed_.clear();
    undo_->clear();
    model_->setDocument(nullptr);
    document_.reset();
    judgingTotal_ = 0;
}

void ScheduleEditor::setSettings(RowSettings settings)
{
    settings_ = std::make_shared<const RowSettings>(std::move(settings));
    if (document_)
        judgeAll();
}

RowJob ScheduleEditor::jobFor(qsizetype row) const
{
    const RecordId id = document_->rowId(row);
    return RowJob { id, model_->generation(id), document_->inputs(row), settings_ };
}

void ScheduleEditor::judgeAll()
{
    workers_->dropQueued();
    toFeed_.clear();
    judgingTotal_ = 0;
    QList<RecordId> rows;
    rows.reserve(document_->rowCount());
    for (qsizetype row = 0; row < document_->rowCount(); ++row)
        rows << document_->rowId(row);
    judge(rows);
}

void ScheduleEditor::judge(const QList<RecordId>& rows)
{
    for (const RecordId row : rows)
        model_->invalidate(row);
    if (rows.size() <= judgedHere) {
        // An outcome a worker is judging now from the row's older inputs is dropped when it comes.
        qsizetype first = document_->rowCount();
        qsizetype last = -1;
        for (const RecordId id : rows) {
            const qsizetype row = document_->rowOf(id);
            if (row < 0)
                continue;
            const RowJob job = jobFor(row);
            model_->setOutcome(id, job.generation, judgeRow(job, pool_));
            first = std::min(first, row);
            last = std::max(last, row);
        }
        model_->rowsChanged(first, last);
        reportProgress();
        return;
    }
    for (const RecordId row : rows)
        toFeed_.push_back(row);
    reportProgress();
    feed();
}

void ScheduleEditor::reportProgress()
{
    judgingTotal_ = unjudged() == 0 ? 0 : std::max(judgingTotal_, unjudged());
    emit judgedSome(judgingTotal_ - unjudged(), judgingTotal_);
    if (unjudged() == 0)
        emit allJudged();
}

void ScheduleEditor::feed()
{
    feedPosted_ = false;
    if (!document_)
        return;
    std::vector<RowJob> jobs;
    while (!toFeed_.empty() && qsizetype(jobs.size()) < fedAtOnce
        && workers_->outstanding() + qsizetype(jobs.size()) < workersAhead) {
        const RecordId id = toFeed_.front();
        toFeed_.pop_front();
        const qsizetype row = document_->rowOf(id);
        // Rows removed meanwhile, or judged meanwhile on the window's thread, are passed over.
        if (row >= 0 && !model_->isJudged(id))
            jobs.push_back(jobFor(row));
    }
    workers_->submit(std::move(jobs));
    // The rest when the workers have taken these, a turn of the event loop later.
    if (!toFeed_.empty() && !feedPosted_ && workers_->outstanding() < workersAhead) {
        feedPosted_ = true;
        QTimer::singleShot(0, this, &ScheduleEditor::feed);
    }
}

void ScheduleEditor::take(const std::vector<RowDone>& done)
{
    if (!document_)
        return;
    qsizetype first = document_->rowCount();
    qsizetype last = -1;
    for (const RowDone& row : done) {
        if (!model_->setOutcome(row.row, row.generation, row.outcome))
            continue; // from inputs that have changed since; they are judged again
        const qsizetype at = document_->rowOf(row.row);
        if (at >= 0) {
            first = std::min(first, at);
            last = std::max(last, at);
        }
    }
    // One signal for the rows delivered together, which lie close in a first pass.
    if (last - first < 256) {
        model_->rowsChanged(first, last);
    } else {
        for (const RowDone& row : done)
            if (const qsizetype at = document_->rowOf(row.row); at >= 0)
                model_->rowsChanged(at, at);
    }
    if (!toFeed_.empty() && !feedPosted_)
        feed();
    reportProgress();
}

QList<RecordId> ScheduleEditor::rowsOf(const ScheduleChange& change) const
{
    QList<RecordId> rows;
    for (auto it = change.before.cbegin(); it != change.before.cend(); ++it)
        if (document_->rowOf(it.key()) >= 0)
            rows << it.key();
    // Rows new to the schedule have never been judged.
    if (change.rows) {
        for (qsizetype row = 0; row < document_->rowCount(); ++row)
            if (!model_->isJudged(document_->rowId(row)) && !rows.contains(document_->rowId(row)))
                rows << document_->rowId(row);
    }
    return rows;
}

void ScheduleEditor::write(
    const QList<CellWrite>& cells, const QString& what, const QHash<RecordId, QuantitySet>& chosen)
{
    if (!document_)
        return;
    QHash<RecordId, std::pair<QuantitySet, QuantitySet>> marks;
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        marks.insert(it.key(), { model_->chosen(it.key()), it.value() });
    const auto endLine = [this] {
        return document_->rowCount() > 0 ? document_->lineOf(document_->rowCount() - 1) : 0;
    };
    const int linesBefore = endLine();
    ScheduleChange change = document_->write(cells);
    if (change.isEmpty() && marks.isEmpty())
        return;
    if (endLine() != linesBefore)
        model_->linesChanged();
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        model_->setChosen(it.key(), it->second);
    if (change.columns)
        model_->reshape();
    judge(rowsOf(change));
    undo_->push(new ScheduleCommand(*this, std::move(change), what, std::move(marks)));
}

void ScheduleEditor::insertRows(qsizetype position, qsizetype count)
{
    if (!document_ || count <= 0)
        return;
    ScheduleChange change = document_->insertRows(position, count);
    model_->reshape();
    judge(rowsOf(change));
    undo_->push(new ScheduleCommand(*this, std::move(change), u"插入行"_s, {}));
}

void ScheduleEditor::removeRows(const QList<qsizetype>& rows)
{
    if (!document_ || rows.isEmpty())
        return;
    ScheduleChange change = document_->removeRows(rows);
    model_->reshape();
    reportProgress();
    undo_->push(new ScheduleCommand(*this, std::move(change), u"删除行"_s, {}));
}

void ScheduleEditor::apply(const ScheduleChange& change, bool forward,
    const QHash<RecordId, std::pair<QuantitySet, QuantitySet>>& chosen)
{
    document_->apply(change, forward);
    // A cell's line breaks undone or done again may move the lines of the rows after it.
    if (!change.columns && !change.rows)
        model_->linesChanged();
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        model_->setChosen(it.key(), forward ? it->second : it->first);
    if (change.columns || change.rows)
        model_->reshape();
    const QList<RecordId> rows = rowsOf(change);
    if (!rows.isEmpty())
        judge(rows);
    else
        reportProgress();
    if (!chosen.isEmpty() && rows.isEmpty())
        model_->rowsChanged(0, document_->rowCount() - 1);
}
