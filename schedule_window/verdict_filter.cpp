/*
 * Orders schedule rows by the value the source model gives for its sort role, and keeps those
 * whose verdict cell has the chosen standing. showOnly stores the choice and has the base class
 * run filterAcceptsRow again; with no choice, rows pass unread.
 */
#include "schedule_window/verdict_filter.h"

#include "schedule_window/schedule_table_model.h"

VerdictFilter::VerdictFilter(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(ScheduleTableModel::sortRole);
    setSortLocaleAware(true);
}

void VerdictFilter::showOnly(std::optional<RowStanding> standing)
{
    if (standing == shown_)
        return;
    shown_ = standing;
    invalidateRowsFilter();
}

bool VerdictFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (!shown_)
        return true;
    // The cast is unchecked, so the source must be a ScheduleTableModel whenever a standing is
    // chosen.
    const auto* table = static_cast<const ScheduleTableModel*>(sourceModel());
    const QVariant standing
        = table->index(row, table->verdictColumn(), parent).data(ScheduleTableModel::standingRole);
    return standing.toInt() == int(*shown_);
}

bool VerdictFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool aNumber = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Int;
    const bool bNumber = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int;
    // Numbers before texts, and blanks last.
    if (aNumber && bNumber)
        return a.toDouble() < b.toDouble();
    // A blank counts as a text here, so a number goes before it too.
    if (aNumber != bNumber)
        return aNumber;
    const QString aText = a.toString();
    const QString bText = b.toString();
    if (aText.isEmpty() != bText.isEmpty())
        return !aText.isEmpty();
    // Different texts that the locale ranks equal give false both ways and never reach the
    // tie-break by row.
    if (aText != bText)
        return QString::localeAwareCompare(aText, bText) < 0;
    // Ties in the file's order.
    return left.row() < right.row();
}
