#pragma once

// The schedule's table: its header row stays in view as it scrolls, and so does its first column
// (设备编号), drawn by a second view over the first column of the table that shares its model and
// selection and scrolls with it. Scrolled across, a column always begins at the frozen column's
// edge, as a spreadsheet's frozen pane does: what lies under it is never shown as a sliver of a
// column cut off on its left.

#include <QTableView>

class ScheduleView : public QTableView {
    Q_OBJECT

public:
    explicit ScheduleView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QTableView* frozenColumn() const { return frozen_; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void fitFrozenColumn();
    void showOnlyTheFirstColumn();
    // The scroll position nearest `across`, forward or back, at which a column begins at the
    // frozen column's edge; `across` itself past the last column.
    int alignedAcross(int across, bool forward) const;
    void alignAcross(int across);

    QTableView* frozen_;
    // Where the table was scrolled across last, to tell which way it moves.
    int lastAcross_ = 0;
};
