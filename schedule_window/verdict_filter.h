#pragma once

// The schedule's table sorted by any column and filtered by 结论, over the rows in the file's
// order: sorting moves nothing in the file, which is saved in its own order.

#include "schedule_window/row_outcome.h"

#include <QSortFilterProxyModel>
#include <optional>

class VerdictFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit VerdictFilter(QObject* parent = nullptr);

    // Only the rows of a standing; all rows for none.
    void showOnly(std::optional<RowStanding> standing);
    std::optional<RowStanding> shown() const { return shown_; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    std::optional<RowStanding> shown_;
};
