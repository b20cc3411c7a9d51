#pragma once

// What the schedule window shows of a row's sheet: its results, the loads on its supports, where
// its spring data came from and its verdict, kept small, since a schedule may have a hundred
// thousand rows and the window holds one for each.

#include "schedule/row_sheet.h"

#include <QString>
#include <optional>

// How a row's worst verdict counts in the window's status line and filter.
enum class RowStanding {
    Satisfies, // every requirement holds (advice may not be followed)
    Fails, // a requirement does not hold
    CannotCheck, // no requirement fails, and one cannot be checked
};

struct RowOutcome {
    IsolationResults results;
    std::optional<double> TAtLowestSpeed;
    // Where a layout gives valid loads support by support.
    std::optional<double> heaviestSupport;
    std::optional<double> lightestSupport;
    std::optional<double> deepestSupport;
    QString source; // 型录选型, 型录补全, 按表填写
    WorstVerdict worst { Verdict::Holds, CheckLevel::Information };
    QString conclusion; // 结论 as the sheet words it

    RowStanding standing() const;
    // A result's value, by its quantity; nothing where the row has none.
    std::optional<double> result(QuantityId id) const;
};

RowOutcome outcomeOf(const RowSheet& row);

// The standing's name in the window: 满足, 不满足, 无法校核.
QString standingText(RowStanding standing);
