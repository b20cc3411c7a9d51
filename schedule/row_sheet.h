#pragma once

// A schedule's row as every run over a whole schedule judges it, the batch tool's and the
// schedule window's alike: the row's inputs with what the run supplies where the row leaves a
// field blank, its spring chosen or completed from the catalogue in use, and its sheet.

#include "selection/spring_sheet.h"
#include "sheet/calculation_sheet.h"

#include <QDate>
#include <QString>

class QThreadPool;

// What a run supplies to the rows.
struct ScheduleRunSettings {
    // The catalogue to choose springs from for rows that name no model and no stiffness, and to
    // complete the rows whose model it has; none for rows as given.
    const SpringCatalogue* catalogue = nullptr;
    // T_req for the rows that leave theirs blank, as typed; empty for the usual 90 %.
    QString target;
    // 日期 for the rows that leave it blank: the day of the run.
    QDate date;
};

// A row's inputs as given, with the run's date and target where the row leaves them blank.
SheetInputs completedInputs(SheetInputs given, const ScheduleRunSettings& settings);

struct RowSheet {
    SheetInputs inputs; // as the sheet has them, the catalogue's data put in
    CalculationSheet sheet;
};

// The sheet of a row from its inputs as the file gives them, whole or only what a results table
// reads of it. Workers, where given, share the rule's work over a large catalogue.
RowSheet sheetOfRow(const SheetInputs& given, const ScheduleRunSettings& settings,
    QThreadPool* workers = nullptr, SheetContent content = SheetContent::Whole);

// Where a sheet's spring data came from, as a results table says it: 型录选型, 型录补全, 按表填写.
QString springSourceOf(const CalculationSheet& sheet);

// What is said of a cell that is neither blank nor a number: 不是数字：“1,680”, its text trimmed
// and shortened for a list.
QString notANumberText(const QString& cell);

// Whether a model the row names is missing from the catalogue in use; and what is said of it:
// 型录 NAME 中没有型号“ZT-9”，按表中的弹簧数据计算.
bool namesAModelNotInCatalogue(const SheetInputs& given, const ScheduleRunSettings& settings);
QString modelNotInCatalogueText(const SheetInputs& given, const SpringCatalogue& catalogue);
