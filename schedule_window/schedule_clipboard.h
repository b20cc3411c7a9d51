#pragma once

// Copying the schedule's cells as a table a spreadsheet pastes, and pasting a block a spreadsheet
// copied: matched by its header where its first row names columns, else laid out from the current
// cell in the order the columns are shown.

#include "schedule/cell_block.h"
#include "schedule/schedule_document.h"

#include <QList>
#include <vector>

class ScheduleTableModel;

// The cells of `rows` × `columns` (the model's, in the order shown) under their headers, as text a
// spreadsheet pastes as a table; a cell of the rectangle that is not selected is blank.
QString copiedCells(const ScheduleTableModel& model, const std::vector<int>& rows,
    const std::vector<int>& columns, const std::function<bool(int, int)>& isSelected);

// What a paste writes: cells of the rows there are and of rows to be added at the end.
struct PastePlan {
    qsizetype rowsAdded = 0; // at the end, before the cells are written
    QList<CellWrite> cells; // rows at or beyond the schedule's end are those added
    QStringList notMatched; // headers of the block that name no column of the schedule
};

// Where a block goes:
//  - a block whose first row names columns, with selected rows: its rows over those rows, in the
//    order shown (and the rest added at the end); without them, added at the end;
//  - a block without a header: from the current cell, row by row down the rows in the order
//    shown and column by column across the columns in the order shown, over the cells that may be
//    edited; rows beyond the last added at the end.
PastePlan planPaste(const ScheduleTableModel& model, const CellRows& block,
    const std::vector<int>& selectedRows, const std::vector<int>& rowsFromCurrent,
    const std::vector<int>& columnsFromCurrent);
