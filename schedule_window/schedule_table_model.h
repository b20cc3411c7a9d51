#pragma once

// The schedule as the window's table shows it: one row a pump set in the file's order, headed by
// the line of the file it starts on; the file's columns that the table of quantities knows under
// their captions, in the file's order, then its columns not read (greyed), then the results, where
// the spring data came from and 结论 in the colour of the summary page. It holds the rows'
// outcomes, not widgets, and words a cell only when it is shown.

#include "schedule/schedule_document.h"
#include "schedule_window/row_outcome.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

class ScheduleTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Kind {
        Input, // a column of the file that the reader reads
        NotRead, // a column of the file that it does not
        Result,
        Source,
        Verdict,
    };
    struct Column {
        Kind kind;
        qsizetype field = -1; // the document's column, for an input or a column not read
        QuantityId quantity = QuantityId::W1; // for an input or a result
    };
    // What sorting orders a column by.
    static constexpr int sortRole = Qt::UserRole;
    static constexpr int standingRole = Qt::UserRole + 1;

    explicit ScheduleTableModel(QObject* parent = nullptr);

    // The schedule to show, which the model reads and never changes; nullptr for none.
    void setDocument(const ScheduleDocument* document);
    const ScheduleDocument* document() const { return document_; }
    // What an edit in the table writes; the model writes nothing itself.
    void setWriter(std::function<void(const QList<CellWrite>&)> writer);

    const Column& columnAt(int column) const { return columns_[std::size_t(column)]; }
    // The table's column of a document's column, or of a result; -1 where there is none.
    int columnOfField(qsizetype field) const;
    int columnOfResult(QuantityId quantity) const;
    int verdictColumn() const;

    // A row's inputs changed: its outcome is out of date until judged again. Returns the
    // generation of the inputs, which the outcome judged from them carries.
    quint64 invalidate(RecordId row);
    bool isJudged(RecordId row) const;
    quint64 generation(RecordId row) const;
    // How many of the schedule's rows have no outcome of their inputs as they stand.
    qsizetype unjudgedCount() const { return unjudged_; }
    // An outcome judged from a generation of the row's inputs; an older one is dropped.
    bool setOutcome(RecordId row, quint64 generation, RowOutcome outcome);
    const RowOutcome* outcome(qsizetype row) const;
    // The spring data that 全部选型 wrote into a row, marked in the table until undone.
    void setChosen(RecordId row, const QuantitySet& chosen);
    QuantitySet chosen(RecordId row) const;

    // The document's rows or columns changed shape: the table is made again.
    void reshape();
    // The cells of these rows changed, or their outcomes did.
    void rowsChanged(qsizetype first, qsizetype last);
    // The lines the rows start on moved: a cell gained or lost a line break.
    void linesChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The text a cell shows, as copied.
    QString cellText(int row, int column) const;
    QString headerText(int section) const;

private:
    struct RowState {
        RowOutcome outcome;
        quint64 generation = 1;
        quint64 judged = 0; // the generation the outcome was judged from
        QuantitySet chosen;
    };

    void makeColumns();
    RowState& stateOf(RecordId row);
    const RowState* findState(RecordId row) const;
    QVariant inputData(int row, const Column& column, int role) const;
    QVariant resultData(const RowOutcome* outcome, const Column& column, int role) const;

    const ScheduleDocument* document_ = nullptr;
    std::function<void(const QList<CellWrite>&)> writer_;
    std::vector<Column> columns_;
    std::vector<RowState> states_; // by record id
    qsizetype unjudged_ = 0;
    void countUnjudged();
};
