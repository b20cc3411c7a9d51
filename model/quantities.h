#pragma once

// What the program knows about each quantity, written once: its symbols, the window's caption and
// field, the sheet's wording, unit and decimals, the headers a file may use for it and the member
// it fills. The window's layout, the 计算 handler, the preview's reading of the window, the
// schedule's columns, the results table and the sheet all read it from here, so that adding a
// quantity is one row below plus the code that uses it.

#include "calc/isolation.h"
#include "model/sheet_inputs.h"

#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

// In the order of the table below: the inputs and spring data in the order the sheet lists them,
// the identification, then the results in the order 计算 writes them.
enum class QuantityId {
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
    W0,
    W,
    delta,
    f,
    sigma,
    fo,
    lambda,
    eta,
    T,
    lambdaAtLowestSpeed,
    etaAtLowestSpeed,
    TAtLowestSpeed,
};

enum class QuantityRole {
    Input, // one of the six inputs of the calculation
    SpringDatum, // the spring's model and ratings, which the checks compare against
    Condition, // a condition of operation that the window does not hold
    Identification, // printed at the head of a sheet
    Result, // what computeIsolation gives
};

enum class QuantityType { Number, Text };

struct Quantity {
    QuantityId id;
    QuantityRole role;
    QuantityType type;
    QStringView symbol; // as a file's header may write it; empty where there is none
    QStringView caption; // the window's caption, or for a field the window lacks, its name in files
    QStringView sheetName; // the sheet's wording for it
    QStringView sheetSymbol; // the symbol the sheet prints
    QStringView unit; // empty for a pure number or a text
    int decimals; // the places the sheet rounds it to where it rounds it; -1: always as read
    QStringView box; // the window's edit box or result label; empty where the window has none
    QStringView header = {}; // a results table's header for it, where that is not the caption
    std::span<const QStringView> otherHeaders = {}; // further headers a file may use
    SheetField SheetInputs::*field = nullptr; // the member of the sheet's inputs it fills
    QString SheetIdentification::*text = nullptr; // or of their identification
    double IsolationResults::*result = nullptr; // or the result it is
    bool atLowestSpeed = false; // a result of the calculation run at the lowest speed
};

namespace quantity_table {
using enum QuantityId;
using enum QuantityRole;
using enum QuantityType;
using R = IsolationResults;

// clang-format off
inline constexpr std::array<Quantity, 28> rows {{
    { W1, Input, Number, u"W1", u"水泵工作重量（W1）", u"水泵工作重量", u"W1", u"kg", 1, u"编辑框1",
        {}, {}, &SheetInputs::W1 },
    { W2, Input, Number, u"W2", u"惯性地台重量（W2）", u"惯性地台重量", u"W2", u"kg", 1, u"编辑框2",
        {}, {}, &SheetInputs::W2 },
    { N, Input, Number, u"N", u"弹簧数量（N）", u"弹簧数量", u"N", u"只", -1, u"编辑框4",
        {}, {}, &SheetInputs::N },
    { K, Input, Number, u"K", u"刚度（K）", u"刚度", u"K", u"kg/mm", 2, u"编辑框9",
        {}, {}, &SheetInputs::K },
    { D, Input, Number, u"D", u"阻尼比（D）", u"阻尼比", u"D", u"", -1, u"编辑框11",
        {}, {}, &SheetInputs::D },
    { n, Input, Number, u"n", u"设备转速（n）", u"设备转速", u"n", u"rpm", -1, u"编辑框12",
        {}, {}, &SheetInputs::n },
    { A, SpringDatum, Text, u"A", u"弹簧选型型号（A）", u"弹簧选型型号", u"A", u"", -1, u"编辑框5",
        {}, {}, &SheetInputs::A },
    { Wo, SpringDatum, Number, u"Wo", u"额定工作荷载（Wo）", u"额定工作荷载", u"Wo", u"kg", 1,
        u"编辑框6", {}, {}, &SheetInputs::Wo },
    { Ws, SpringDatum, Number, u"Ws", u"极限工作荷载（Ws）", u"极限工作荷载", u"Ws", u"kg", 1,
        u"编辑框7", {}, {}, &SheetInputs::Ws },
    { deltaMax, SpringDatum, Number, u"δmax", u"最大工作变形量（δmax）", u"最大工作变形量", u"δmax",
        u"mm", 1, u"编辑框8", {}, {}, &SheetInputs::deltaMax },
    { H, SpringDatum, Number, u"H", u"减振器空载高度（H）", u"减振器空载高度", u"H", u"mm", 1,
        u"编辑框10", {}, {}, &SheetInputs::H },
    // A variable-speed pump's lowest speed has no field in the window; its caption reads like the
    // speed's.
    { nMin, Condition, Number, u"n_min", u"设备最低转速（n_min）", u"最低转速", u"nmin", u"rpm", -1,
        u"", {}, {}, &SheetInputs::nMin },

    { tag, Identification, Text, u"", u"设备编号", u"设备编号", u"", u"", -1, u"",
        {}, {}, nullptr, &SheetIdentification::tag },
    { equipmentName, Identification, Text, u"", u"设备名称", u"设备名称", u"", u"", -1, u"",
        {}, {}, nullptr, &SheetIdentification::equipmentName },
    { projectName, Identification, Text, u"", u"工程名称", u"工程名称", u"", u"", -1, u"",
        {}, {}, nullptr, &SheetIdentification::projectName },
    { calculatedBy, Identification, Text, u"", u"计算人", u"计算人", u"", u"", -1, u"",
        {}, {}, nullptr, &SheetIdentification::calculatedBy },

    { W0, Result, Number, u"W0", u"总重量（W0）", u"总重量", u"W0", u"kg", 1, u"编辑框3",
        {}, {}, nullptr, nullptr, &R::W0 },
    { W, Result, Number, u"W", u"每个弹簧工作荷载（W）", u"每个弹簧工作荷载", u"W", u"kg", 1, u"标签11",
        {}, {}, nullptr, nullptr, &R::W },
    // The window shows δ twice: as the springs' compression depth and as the isolators'
    // compression (σ), the same value.
    { delta, Result, Number, u"δ", u"弹簧压缩深度（δYY）", u"弹簧压缩深度", u"δ", u"mm", 1, u"标签27",
        u"弹簧压缩深度（δ）", {}, nullptr, nullptr, &R::delta },
    { f, Result, Number, u"f", u"振动源干扰频率（f）", u"振动源干扰频率", u"f", u"Hz", 3, u"标签31",
        {}, {}, nullptr, nullptr, &R::f },
    { sigma, Result, Number, u"σ", u"减振器压缩变形量（σ）", u"减振器压缩变形量", u"σ", u"mm", 1,
        u"标签33", {}, {}, nullptr, nullptr, &R::delta },
    { fo, Result, Number, u"fo", u"减振器固有频率（fo）", u"减振器固有频率", u"fo", u"Hz", 3, u"标签35",
        {}, {}, nullptr, nullptr, &R::fo },
    { lambda, Result, Number, u"λ", u"频率比（λ）", u"频率比", u"λ", u"", 3, u"标签37",
        {}, {}, nullptr, nullptr, &R::lambda },
    { eta, Result, Number, u"η", u"传递率（η）", u"传递率", u"η", u"%", 2, u"标签39",
        {}, {}, nullptr, nullptr, &R::eta },
    { T, Result, Number, u"T", u"隔振效率（T）", u"隔振效率", u"T", u"%", 2, u"标签41",
        {}, {}, nullptr, nullptr, &R::T },

    // The same results with the lowest speed in place of the speed.
    { lambdaAtLowestSpeed, Result, Number, u"λ", u"最低转速时频率比（λ）", u"最低转速下的频率比",
        u"λmin", u"", 3, u"", {}, {}, nullptr, nullptr, &R::lambda, true },
    { etaAtLowestSpeed, Result, Number, u"η", u"最低转速时传递率（η）", u"最低转速下的传递率",
        u"ηmin", u"%", 2, u"", {}, {}, nullptr, nullptr, &R::eta, true },
    { TAtLowestSpeed, Result, Number, u"T", u"最低转速时隔振效率（T）", u"最低转速下的隔振效率",
        u"Tmin", u"%", 2, u"", {}, {}, nullptr, nullptr, &R::T, true },
}};
// clang-format on

constexpr bool inOrderOfTheirIds()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].id) != i)
            return false;
    return true;
}
static_assert(inOrderOfTheirIds(), "the rows must stand in the order of QuantityId");
} // namespace quantity_table

inline constexpr std::span<const Quantity> quantities = quantity_table::rows;

constexpr const Quantity& quantity(QuantityId id)
{
    return quantity_table::rows[static_cast<std::size_t>(id)];
}

// The header that a results table writes for it: its caption, unless the table says otherwise.
constexpr QStringView headerOf(const Quantity& quantity)
{
    return quantity.header.isEmpty() ? quantity.caption : quantity.header;
}

// The input, spring datum, condition or identification field that a file's header names: by its
// symbol (case matters: N is the number of springs, n the speed), its caption, another header the
// table gives, or its symbol followed by its own unit in brackets ("K（kg/mm）", "n (rpm)"; only
// the unit the table gives, so that "W1 (t)" names nothing rather than reading tons as kg).
// Surrounding spaces, spaces beside a bracket and any line break a spreadsheet kept inside the
// cell do not count, and ASCII brackets are the fullwidth ones of the captions: "水泵工作重量(W1)"
// names W1. Each header of the table is written in that form.
std::optional<QuantityId> fieldForHeader(QStringView header);

// The quantity whose window field is the named control, if any.
const Quantity* quantityInBox(QStringView box);

// The sheet's name and symbol of a quantity, as the checks and reasons print it: "刚度 K".
QString sheetNameAndSymbol(const Quantity& quantity);
