#pragma once

// 全部选型, row by row: for a row that names no model and no stiffness, the model the batch tool's
// rule chooses and its stiffness; for a row whose model is in the catalogue and whose K is blank,
// the model's K. A row's other spring data are left blank for the catalogue to complete on its
// sheet, as orvelan-sheet completes a row that names a model of it (型录补全), so that the rows
// keep whatever values they give.

#include "schedule/schedule_document.h"
#include "schedule_window/row_workers.h"

#include <QHash>
#include <QList>
#include <vector>

struct SpringChoice {
    QString model; // A, where chosen
    QString stiffness; // K
    QuantitySet written; // what the row gains: A and K, K alone, or nothing
};

SpringChoice springChoiceFor(const SheetInputs& given, const RowSettings& settings);

// The cells the choices of every row write, and the spring data each row that gains any gains.
struct ChosenCells {
    QList<CellWrite> cells;
    QHash<RecordId, QuantitySet> chosen;
};
ChosenCells chosenCells(const std::vector<SpringChoice>& choices, const ScheduleDocument& document);
