#pragma once

// What the program knows about each check (校核), written once beside the table of quantities:
// its title and condition as the sheet prints them, its level, when a sheet has it, the
// quantities it compares, and whether the results table gives it a column. The sheet evaluates
// these rows in their order; the results table heads its verdict columns with their titles; the
// selection, the dialog and the tests find a check by its id, never by its wording. Adding a
// check is one row below plus the code that evaluates it (sheet/sheet_checks.cpp).

#include "model/quantities.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

// In the order of the table below, which is the order the sheet prints them in and the order of
// the results table's verdict columns.
enum class CheckId {
    W1InRange,
    W2InRange,
    NInRange,
    KInRange,
    DInRange,
    nInRange,
    nMinInRange,
    lowestSpeedNotAboveSpeed,
    TreqInRange,
    ratedNotAboveLimit,
    loadWithinRated,
    loadWithinLimit,
    deflectionWithinRange,
    notSolid,
    supportsStable,
    noSupportLiftsOff,
    heaviestWithinRated,
    heaviestWithinLimit,
    deepestWithinRange,
    heaviestNotSolid,
    stiffnessUnderGravity,
    isolates,
    isolatesAtLowestSpeed,
    meetsRequirement,
    usualFrequencyRatio,
    springsInPairs,
    baseHeavyEnough,
    modelQualifies,
    BxInRange,
    ByInRange,
    BtInRange,
    axInRange,
    ayInRange,
    azInRange,
    KhOverKInRange,
    modesIsolate,
    modesInUsualRange,
    verticalRockingCoupling,
    highestModeRatio,
    // Added after the modes: their results columns come last, after the modes'.
    modelNamed,
    travelToSolid,
    heaviestTravelToSolid,
    dampingEnough,
    meanLoadMargin,
};

enum class CheckLevel {
    Requirement, // 要求: the design fails where it does not hold
    Advice, // 建议: usual practice
    Information, // 参考: shown beside the checks, without a verdict
};

// When a sheet has the check.
enum class CheckPresence {
    Always,
    WithLowestSpeed, // a lowest speed is given
    WithRequirement, // T_req is given; a blank one is the usual 90 %, whose range needs no check
    WithLayout, // a layout of the supports is given, complete or not
    WithLayoutAndSolidHeight, // a layout and the solid height H_s
    WithoutLayout, // no layout of the supports: every spring is taken to carry W = W0 / N
    WithSpringData, // any spring datum is given (Wo, Ws, δmax, H or H_s)
    WithHeights, // the free height H and the solid height H_s are both given
    WithLayoutAndHeights, // a layout, and H and H_s
    WhenNoModelQualifies, // the rule was to choose the spring and no model of the catalogue
                          // qualifies
    WithRigidBody, // any of the rigid body's data is given, complete or not
};

struct CheckRow {
    CheckId id;
    QStringView title; // what is checked, as printed; empty for an input's range (see rangeOf)
    QStringView condition; // when it holds, in symbols, as printed; empty for an input's range
    CheckLevel level;
    CheckPresence presence;
    // The quantities whose values it sets against each other: a check that compares a spring
    // datum a catalogue has no column for cannot be answered for any of its models.
    QuantitySet reads;
    // For the check of an input against its domain, the input: the title and condition are worded
    // from its row and its domain ("刚度为正", "K > 0").
    std::optional<QuantityId> rangeOf = std::nullopt;
    // A check of the inputs themselves, which a page lists in brief where it holds.
    bool aboutInputs = false;
    // The condition at the lowest speed, where it is checked there when one is given.
    QStringView conditionAtLowestSpeed = {};
    // A column of the results table, headed by the title, in the order of the rows.
    bool inResultsTable = true;
    // A figure the condition and the reasons name, written once here: the condition shows it where
    // it writes %1 ("D ≥ %1" prints as "D ≥ 0.05").
    double limit = 0.0;
    // Where the check comes from, where it is not the method's own: a clause of a standard, or the
    // usual specification it follows. The sheet cites it after the reason.
    QStringView source = {};
    // The row the sheet prints it after, where that is not the row before it: a row added later
    // stands at the end of the table, for the results table's columns, and beside its kin on the
    // sheet.
    std::optional<CheckId> printedAfter = std::nullopt;
};

namespace check_table {
using enum CheckId;
using enum CheckLevel;
using enum CheckPresence;
using Q = QuantityId;

// The least frequency ratio of usual practice, for the vertical calculation and for every mode of
// the rigid body alike.
inline constexpr double usualRatio = 2.5;

// clang-format off
inline constexpr std::array<CheckRow, 44> rows {{
    // Each input of the calculation, and each condition that is given, within the values for
    // which the calculation means anything.
    { W1InRange, {}, {}, Requirement, Always, { Q::W1 }, Q::W1, true },
    { W2InRange, {}, {}, Requirement, Always, { Q::W2 }, Q::W2, true },
    { NInRange, {}, {}, Requirement, Always, { Q::N }, Q::N, true },
    { KInRange, {}, {}, Requirement, Always, { Q::K }, Q::K, true },
    { DInRange, {}, {}, Requirement, Always, { Q::D }, Q::D, true },
    { nInRange, {}, {}, Requirement, Always, { Q::n }, Q::n, true },
    { nMinInRange, {}, {}, Requirement, WithLowestSpeed, { Q::nMin }, Q::nMin, true },
    { lowestSpeedNotAboveSpeed, u"最低转速不高于设备转速", u"nmin ≤ n", Requirement,
        WithLowestSpeed, { Q::nMin, Q::n }, {}, true },
    { TreqInRange, {}, {}, Requirement, WithRequirement, { Q::Treq }, Q::Treq, true },
    { ratedNotAboveLimit, u"额定荷载不超过极限荷载", u"Wo ≤ Ws", Requirement, Always,
        { Q::Wo, Q::Ws }, {}, true },

    // The spring under the load per spring W = W0 / N, against its ratings. Without H_s the
    // height left is shown as 参考, with no verdict: the free height says nothing of where the
    // coils close.
    { loadWithinRated, u"荷载不超过额定工作荷载", u"W ≤ Wo", Requirement, Always,
        { Q::W, Q::Wo } },
    { loadWithinLimit, u"荷载不超过极限工作荷载", u"W ≤ Ws", Requirement, Always,
        { Q::W, Q::Ws } },
    { deflectionWithinRange, u"变形不超过最大工作变形量", u"δ ≤ δmax", Requirement, Always,
        { Q::delta, Q::deltaMax } },
    { notSolid, u"弹簧未被压并", u"H − δ ≥ H_s", Requirement, Always, { Q::delta, Q::H, Q::Hs } },

    // With a layout of the supports: the base standing on them, and the spring under the heaviest
    // support against the same ratings.
    { supportsStable, u"支座布置稳定", u"支座不在一条直线上", Requirement, WithLayout, {} },
    { noSupportLiftsOff, u"各支座均受压", u"Pmin > 0", Requirement, WithLayout, {} },
    { heaviestWithinRated, u"最重支座不超过额定工作荷载", u"Pmax ≤ Wo", Requirement, WithLayout,
        { Q::heaviestSupport, Q::Wo } },
    { heaviestWithinLimit, u"最重支座不超过极限工作荷载", u"Pmax ≤ Ws", Requirement, WithLayout,
        { Q::heaviestSupport, Q::Ws } },
    { deepestWithinRange, u"最大支座变形不超过最大工作变形量", u"δi,max ≤ δmax", Requirement,
        WithLayout, { Q::deepestSupport, Q::deltaMax } },
    { heaviestNotSolid, u"最重支座弹簧未被压并", u"H − δi,max ≥ H_s", Requirement,
        WithLayoutAndSolidHeight, { Q::deepestSupport, Q::H, Q::Hs } },
    // GB 50463-2019 §3.2.2: the centre of stiffness and the centre of mass should stand on one
    // vertical; an eccentricity within 5 % of the supports' extent each way is taken as on it.
    { .id = stiffnessUnderGravity, .title = u"刚度中心对准重心",
        .condition = u"|ex| ≤ %1 % Lx，|ey| ≤ %1 % Ly", .level = Advice, .presence = WithLayout,
        .reads = {}, .limit = 5.0,
        .source = u"GB 50463-2019 第 3.2.2 条：隔振器的刚度中心与隔振体系的质量中心宜在同一铅垂线上" },

    // Isolation, and the design's requirement at the governing speed.
    { isolates, u"隔振有效", u"λ > √2", Requirement, Always, { Q::lambda } },
    { isolatesAtLowestSpeed, u"最低转速下仍隔振", u"λmin > √2", Requirement, WithLowestSpeed,
        { Q::lambdaAtLowestSpeed } },
    { meetsRequirement, u"隔振效率满足设计要求", u"T ≥ T_req", Requirement, Always,
        { Q::T, Q::TAtLowestSpeed, Q::Treq }, {}, false, u"Tmin ≥ T_req" },

    // Usual practice.
    // At the governing speed, as the design requirement is.
    { .id = usualFrequencyRatio, .title = u"频率比在常用范围内", .condition = u"λ ≥ %1",
        .level = Advice, .presence = Always, .reads = { Q::lambda, Q::lambdaAtLowestSpeed },
        .conditionAtLowestSpeed = u"λmin ≥ %1", .limit = usualRatio },
    { springsInPairs, u"支承成对布置", u"N 为 ≥ 4 的偶数", Advice, Always, { Q::N } },
    { baseHeavyEnough, u"惯性地台足够重", u"W2 ≥ W1", Advice, Always, { Q::W2, Q::W1 } },

    // Where the rule chose from a catalogue in which no model meets every requirement.
    { modelQualifies, u"型录中有满足要求的型号", u"满足全部要求的型号 ≥ 1", Requirement,
        WhenNoModelQualifies, {}, {}, false, {}, false },

    // The six modes of the rigid body, where any of its data is given: the blocks' sides and the
    // springs' horizontal stiffness within their ranges, and every mode isolated at the governing
    // speed, where λi is lowest; the coupling of bounce and rocking, and the highest mode's ratio,
    // shown beside them. A results table has their columns after all the others'.
    { BxInRange, {}, {}, Requirement, WithRigidBody, { Q::Bx }, Q::Bx, true },
    { ByInRange, {}, {}, Requirement, WithRigidBody, { Q::By }, Q::By, true },
    { BtInRange, {}, {}, Requirement, WithRigidBody, { Q::Bt }, Q::Bt, true },
    { axInRange, {}, {}, Requirement, WithRigidBody, { Q::ax }, Q::ax, true },
    { ayInRange, {}, {}, Requirement, WithRigidBody, { Q::ay }, Q::ay, true },
    { azInRange, {}, {}, Requirement, WithRigidBody, { Q::az }, Q::az, true },
    { KhOverKInRange, {}, {}, Requirement, WithRigidBody, { Q::KhOverK }, Q::KhOverK, true },
    { modesIsolate, u"各振型均隔振", u"λi > √2", Requirement, WithRigidBody,
        { Q::lowestModeRatio, Q::KhOverK }, {}, false, u"nmin 时 λi > √2" },
    { .id = modesInUsualRange, .title = u"各振型频率比在常用范围内", .condition = u"λi ≥ %1",
        .level = Advice, .presence = WithRigidBody, .reads = { Q::lowestModeRatio, Q::KhOverK },
        .conditionAtLowestSpeed = u"nmin 时 λi ≥ %1", .limit = usualRatio },
    { verticalRockingCoupling, u"竖向与摇摆耦合", u"ex = ey = 0 时不耦合", Information,
        WithRigidBody, {}, {}, false, {}, false },
    { highestModeRatio, u"最高振型的频率比", u"λ6 与 λ 相比", Information, WithRigidBody, {}, {},
        false, {}, false },

    // Added later, each printed beside its kin.
    // Spring data with no model are no spring anyone chose: the window starts with such figures.
    { .id = modelNamed, .title = u"弹簧选型型号已填写", .condition = u"A 已填写",
        .level = Requirement, .presence = WithSpringData, .reads = { Q::A },
        .printedAfter = ratedNotAboveLimit },
    // What is left to solid under the load, H − δ − H_s, at least half the deflection: room for
    // starting, stopping and the amplitude, which the static deflection does not include.
    { .id = travelToSolid, .title = u"压并前留有行程余量", .condition = u"H − H_s ≥ %1 δ",
        .level = Requirement, .presence = WithHeights, .reads = { Q::delta, Q::H, Q::Hs },
        .limit = 1.5, .source = u"隔振器规格的通常要求：压并前另留静变形 50 % 的附加行程",
        .printedAfter = notSolid },
    { .id = heaviestTravelToSolid, .title = u"最重支座压并前留有行程余量",
        .condition = u"H − H_s ≥ %1 δi,max", .level = Requirement,
        .presence = WithLayoutAndHeights, .reads = { Q::deepestSupport, Q::H, Q::Hs },
        .limit = 1.5, .source = u"隔振器规格的通常要求：压并前另留静变形 50 % 的附加行程",
        .printedAfter = heaviestNotSolid },
    { .id = dampingEnough, .title = u"阻尼比不小于推荐值", .condition = u"D ≥ %1", .level = Advice,
        .presence = Always, .reads = { Q::D }, .limit = 0.05,
        .source = u"GB 50463-2019 第 4.2.2 条：旋转机械隔振体系的阻尼比不宜小于 0.05",
        .printedAfter = baseHeavyEnough },
    // Without a layout the heaviest support is not known: the mean load should leave room for it.
    { .id = meanLoadMargin, .title = u"平均荷载留有余量", .condition = u"W ≤ %1 Wo",
        .level = Advice, .presence = WithoutLayout, .reads = { Q::W, Q::Wo }, .limit = 0.9,
        .printedAfter = loadWithinLimit },
}};
// clang-format on

constexpr bool inOrderOfTheirIds()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].id) != i)
            return false;
    return true;
}
static_assert(inOrderOfTheirIds(), "the rows must stand in the order of CheckId");

// An input's range is worded from the input, every other check from its own row.
constexpr bool wordedOnce()
{
    for (const CheckRow& row : rows)
        if (row.rangeOf.has_value() == !row.title.isEmpty()
            || row.rangeOf.has_value() == !row.condition.isEmpty())
            return false;
    return true;
}
static_assert(wordedOnce(), "a row has a title and a condition, or the input whose range it is");

// A row is printed after one that is printed in its own place, so that the sheet's order is the
// table's with each later row moved up beside its kin.
constexpr bool printedAfterARowInPlace()
{
    for (const CheckRow& row : rows)
        if (row.printedAfter
            && (*row.printedAfter >= row.id
                || rows[static_cast<std::size_t>(*row.printedAfter)].printedAfter))
            return false;
    return true;
}
static_assert(printedAfterARowInPlace(), "a row is printed after an earlier row in its own place");

// The order the sheet prints the rows in: the table's, each row that names one printed after it
// (in the table's order where several name the same).
constexpr std::array<CheckId, rows.size()> printedOrder()
{
    std::array<CheckId, rows.size()> order {};
    std::size_t next = 0;
    for (const CheckRow& row : rows) {
        if (row.printedAfter)
            continue;
        order[next++] = row.id;
        for (const CheckRow& later : rows)
            if (later.printedAfter == row.id)
                order[next++] = later.id;
    }
    return order;
}
} // namespace check_table

inline constexpr std::span<const CheckRow> checkTable = check_table::rows;
inline constexpr std::size_t checkCount = check_table::rows.size();
// The rows in the order a sheet prints them.
inline constexpr std::array<CheckId, checkCount> checksInPrintedOrder = check_table::printedOrder();

// The results table heads its verdict columns before 结论 and 弹簧数据来源 with the rows up to
// modelQualifies, then the modes' after their figures; the rows added after the modes have their
// columns last, so that a spreadsheet that reads a results table by the place of its columns still
// finds the earlier ones.
inline constexpr CheckId lastModesCheck = CheckId::highestModeRatio;
constexpr bool hasColumnAtTheEnd(const CheckRow& row)
{
    return row.inResultsTable && row.id > lastModesCheck;
}

constexpr const CheckRow& checkRow(CheckId id)
{
    return check_table::rows[static_cast<std::size_t>(id)];
}

// The title as printed: the row's, or for an input's range the input's name with its domain:
// "刚度为正".
QString checkTitle(const CheckRow& row);
// The condition as printed: "W ≤ Wo", "K > 0"; at the lowest speed where the row has one for it.
QString checkCondition(const CheckRow& row, bool atLowestSpeed = false);
// The row's limit as its condition prints it: "0.05".
QString checkLimitText(const CheckRow& row);

// The words of an input's domain beside its value: the bound it is compared with ("0", "[0, 1)")
// and what the value should be where it lies outside ("应大于 0").
QString domainBound(QuantityDomain domain);
QString domainRule(const Quantity& input);
