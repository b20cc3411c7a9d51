#pragma once

#include "sheet/sheet_inputs.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

// The columns a pump schedule may have. Each is found by its header: the symbol (case matters: N is
// the number of springs, n the speed) or the caption the window shows beside the field; the
// identification columns by their Chinese names.
enum class ScheduleColumn {
    W1,
    W2,
    N,
    K,
    D,
    n,
    A,
    Wo,
    Ws,
    deltaMax,
    H,
    nMin,
    tag,
    equipmentName,
    projectName,
    calculatedBy,
};

struct ScheduleColumnInfo {
    ScheduleColumn column;
    QStringView symbol; // empty for the identification columns
    QString caption; // the window's caption, or the Chinese name
    bool required; // the six inputs of the calculation
};

// Every column, in the order a schedule's help and results list them.
std::span<const ScheduleColumnInfo> scheduleColumns();

const ScheduleColumnInfo& columnInfo(ScheduleColumn column);

// The column a header names, after dropping surrounding spaces and any line break a spreadsheet
// kept inside the cell.
std::optional<ScheduleColumn> columnForHeader(QStringView header);

// The field of a sheet's inputs that a column of numbers fills; nullptr for the columns of text and
// for the lowest speed, which a fixed-speed pump leaves out.
SheetField SheetInputs::*numberFieldOf(ScheduleColumn column);

// Puts a field's text where that column belongs in the inputs of a sheet.
void assignField(SheetInputs& inputs, ScheduleColumn column, const QString& text);
