#pragma once

// The schedule's table: its header row stays in view as it scrolls, and so does its first column
// (设备编号), drawn by a second view over the first column of the table that shares its model and
// selection and scrolls with it.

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

private:
    void fitFrozenColumn();
    void showOnlyTheFirstColumn();

    QTableView* frozen_;
};
