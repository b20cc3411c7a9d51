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
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

// In the order of the table below: the inputs and spring data in the order the sheet lists them,
// the identification, the results in the order 计算 writes them, then what choosing a spring from
// a catalogue adds, then what the rigid body's six modes read and give.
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
    Hs,
    nMin,
    Treq,
    Lx,
    Ly,
    x1,
    y1,
    x2,
    y2,
    supportPoints,
    tag,
    equipmentName,
    projectName,
    calculatedBy,
    checkedBy,
    approvedBy,
    date,
    revision,
    basis,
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
    series,
    remark,
    loadShare,
    springSource,
    heaviestSupport,
    lightestSupport,
    deepestSupport,
    stiffnessForTarget,
    deflectionForTarget,
    z1,
    z2,
    Bx,
    By,
    Bt,
    ax,
    ay,
    az,
    KhOverK,
    modeFrequency,
    lowestModeRatio,
    momentOfInertia,
};

enum class QuantityRole {
    Input, // one of the six inputs of the calculation
    SpringDatum, // the spring's model and ratings, which the checks compare against
    Condition, // a condition of operation that the window does not hold
    Layout, // where the supports stand and the weights act, for the load on each support
    Identification, // printed at the head of a sheet
    Result, // what computeIsolation gives
    Remark, // a catalogue's note on a model (its series, a remark): shown beside it, never computed
    SelectionOutcome, // what choosing from a catalogue finds, which no file fills
    SupportResult, // what the loads support by support give
    TargetResult, // what the stiffness advice gives for a target efficiency
    // What the six modes of the rigid body rest on beside the layout: the heights and sizes of the
    // pump set and its base, and the springs' horizontal stiffness ratio (a catalogue's column
    // too); listed with the modes' section, not among the inputs.
    RigidBody,
    ModeResult, // what the rigid body's modes give
};

enum class QuantityType { Number, Text };

// The values a number may take for the calculation to mean anything; the sheet checks each input
// against its domain and gives no verdict that rests on one outside it.
enum class QuantityDomain {
    Any,
    Positive, // > 0
    NonNegative, // ≥ 0
    Count, // a whole number ≥ 1
    Ratio, // 0 ≤ x < 1
    // 1 ≤ x < 100: a percentage below 1 % is taken for a fraction written in its place (0.9 for
    // 90 %), which no design asks for.
    Percentage,
};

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
    QuantityDomain domain;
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
using enum QuantityDomain;
using R = IsolationResults;
inline constexpr std::array<QStringView, 1> modelHeaders { u"型号" };
// The short names makers print above a catalogue's columns.
inline constexpr std::array<QStringView, 1> ratedLoadHeaders { u"额定荷载" };
inline constexpr std::array<QStringView, 1> limitLoadHeaders { u"极限荷载" };
inline constexpr std::array<QStringView, 1> mostDeflectionHeaders { u"最大变形" };
inline constexpr std::array<QStringView, 1> freeHeightHeaders { u"自由高度" };
inline constexpr std::array<QStringView, 1> solidHeightHeaders { u"压并高度" };

// clang-format off
inline constexpr std::array<Quantity, 63> rows {{
    { W1, Input, Number, u"W1", u"水泵工作重量（W1）", u"水泵工作重量", u"W1", u"kg", 1, Positive,
        u"编辑框1", {}, {}, &SheetInputs::W1 },
    { W2, Input, Number, u"W2", u"惯性地台重量（W2）", u"惯性地台重量", u"W2", u"kg", 1, NonNegative,
        u"编辑框2", {}, {}, &SheetInputs::W2 },
    { N, Input, Number, u"N", u"弹簧数量（N）", u"弹簧数量", u"N", u"只", -1, Count,
        u"编辑框4", {}, {}, &SheetInputs::N },
    { K, Input, Number, u"K", u"刚度（K）", u"刚度", u"K", u"kg/mm", 2, Positive,
        u"编辑框9", {}, {}, &SheetInputs::K },
    { D, Input, Number, u"D", u"阻尼比（D）", u"阻尼比", u"D", u"", -1, Ratio,
        u"编辑框11", {}, {}, &SheetInputs::D },
    { n, Input, Number, u"n", u"设备转速（n）", u"设备转速", u"n", u"rpm", -1, Positive,
        u"编辑框12", {}, {}, &SheetInputs::n },
    // A catalogue names its models in a column headed 型号 as often as by the symbol.
    { A, SpringDatum, Text, u"A", u"弹簧选型型号（A）", u"弹簧选型型号", u"A", u"", -1, Any,
        u"编辑框5", {}, modelHeaders, &SheetInputs::A },
    { Wo, SpringDatum, Number, u"Wo", u"额定工作荷载（Wo）", u"额定工作荷载", u"Wo", u"kg", 1, Any,
        u"编辑框6", {}, ratedLoadHeaders, &SheetInputs::Wo },
    { Ws, SpringDatum, Number, u"Ws", u"极限工作荷载（Ws）", u"极限工作荷载", u"Ws", u"kg", 1, Any,
        u"编辑框7", {}, limitLoadHeaders, &SheetInputs::Ws },
    { deltaMax, SpringDatum, Number, u"δmax", u"最大工作变形量（δmax）", u"最大工作变形量", u"δmax",
        u"mm", 1, Any, u"编辑框8", {}, mostDeflectionHeaders, &SheetInputs::deltaMax },
    { H, SpringDatum, Number, u"H", u"减振器空载高度（H）", u"减振器空载高度", u"H", u"mm", 1, Any,
        u"编辑框10", {}, freeHeightHeaders, &SheetInputs::H },
    // The isolator's height with its spring pressed solid, measured like H; the window has no field
    // for it.
    { Hs, SpringDatum, Number, u"H_s", u"减振器压并高度（H_s）", u"减振器压并高度", u"H_s", u"mm", 1,
        Any, u"", {}, solidHeightHeaders, &SheetInputs::Hs },
    // A variable-speed pump's lowest speed has no field in the window; its caption reads like the
    // speed's.
    { nMin, Condition, Number, u"n_min", u"设备最低转速（n_min）", u"最低转速", u"nmin", u"rpm", -1,
        Positive, u"", {}, {}, &SheetInputs::nMin },
    // The isolation efficiency the design asks for, at the lowest speed where one is given.
    { Treq, Condition, Number, u"T_req", u"设计要求隔振效率（T_req）", u"设计要求隔振效率", u"T_req",
        u"%", -1, Percentage, u"", {}, {}, &SheetInputs::Treq },

    // The layout of the supports, in mm, x along the base's length and y across it: a rectangle
    // of Lx by Ly about its centre, or a list of points in the user's own frame; and the centres
    // of gravity of the pump set and of the base in the same frame.
    { Lx, Layout, Number, u"Lx", u"支座纵向总距（Lx）", u"支座纵向总距", u"Lx", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::Lx },
    { Ly, Layout, Number, u"Ly", u"支座横向距离（Ly）", u"支座横向距离", u"Ly", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::Ly },
    { x1, Layout, Number, u"x1", u"水泵重心纵向偏移（x1）", u"水泵重心纵向偏移", u"x1", u"mm", 1, Any,
        u"", {}, {}, &SheetInputs::x1 },
    { y1, Layout, Number, u"y1", u"水泵重心横向偏移（y1）", u"水泵重心横向偏移", u"y1", u"mm", 1, Any,
        u"", {}, {}, &SheetInputs::y1 },
    { x2, Layout, Number, u"x2", u"地台重心纵向偏移（x2）", u"地台重心纵向偏移", u"x2", u"mm", 1, Any,
        u"", {}, {}, &SheetInputs::x2 },
    { y2, Layout, Number, u"y2", u"地台重心横向偏移（y2）", u"地台重心横向偏移", u"y2", u"mm", 1, Any,
        u"", {}, {}, &SheetInputs::y2 },
    // "x,y;x,y;…", the supports one by one where they stand in no rectangle.
    { supportPoints, Layout, Text, u"", u"支座坐标", u"支座坐标", u"", u"mm", -1, Any, u"", {}, {},
        &SheetInputs::supportPoints },

    { tag, Identification, Text, u"", u"设备编号", u"设备编号", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::tag },
    { equipmentName, Identification, Text, u"", u"设备名称", u"设备名称", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::equipmentName },
    { projectName, Identification, Text, u"", u"工程名称", u"工程名称", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::projectName },
    { calculatedBy, Identification, Text, u"", u"计算人", u"计算人", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::calculatedBy },
    { checkedBy, Identification, Text, u"", u"校对", u"校对", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::checkedBy },
    { approvedBy, Identification, Text, u"", u"审核", u"审核", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::approvedBy },
    { date, Identification, Text, u"", u"日期", u"日期", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::date },
    { revision, Identification, Text, u"", u"版次", u"版次", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::revision },
    // The standards and other grounds the engineer names beside the program's own method.
    { basis, Identification, Text, u"", u"计算依据", u"计算依据", u"", u"", -1, Any, u"",
        {}, {}, nullptr, &SheetIdentification::basis },

    { W0, Result, Number, u"W0", u"总重量（W0）", u"总重量", u"W0", u"kg", 1, Any,
        u"编辑框3", {}, {}, nullptr, nullptr, &R::W0 },
    { W, Result, Number, u"W", u"每个弹簧工作荷载（W）", u"每个弹簧工作荷载", u"W", u"kg", 1, Any,
        u"标签11", {}, {}, nullptr, nullptr, &R::W },
    // The window shows δ twice: as the springs' compression depth and as the isolators'
    // compression (σ), the same value.
    { delta, Result, Number, u"δ", u"弹簧压缩深度（δYY）", u"弹簧压缩深度", u"δ", u"mm", 1, Any,
        u"标签27", u"弹簧压缩深度（δ）", {}, nullptr, nullptr, &R::delta },
    { f, Result, Number, u"f", u"振动源干扰频率（f）", u"振动源干扰频率", u"f", u"Hz", 3, Any,
        u"标签31", {}, {}, nullptr, nullptr, &R::f },
    { sigma, Result, Number, u"σ", u"减振器压缩变形量（σ）", u"减振器压缩变形量", u"σ", u"mm", 1, Any,
        u"标签33", {}, {}, nullptr, nullptr, &R::delta },
    { fo, Result, Number, u"fo", u"减振器固有频率（fo）", u"减振器固有频率", u"fo", u"Hz", 3, Any,
        u"标签35", {}, {}, nullptr, nullptr, &R::fo },
    { lambda, Result, Number, u"λ", u"频率比（λ）", u"频率比", u"λ", u"", 3, Any,
        u"标签37", {}, {}, nullptr, nullptr, &R::lambda },
    { eta, Result, Number, u"η", u"传递率（η）", u"传递率", u"η", u"%", 2, Any,
        u"标签39", {}, {}, nullptr, nullptr, &R::eta },
    { T, Result, Number, u"T", u"隔振效率（T）", u"隔振效率", u"T", u"%", 2, Any,
        u"标签41", {}, {}, nullptr, nullptr, &R::T },

    // The same results with the lowest speed in place of the speed.
    { lambdaAtLowestSpeed, Result, Number, u"λ", u"最低转速时频率比（λ）", u"最低转速下的频率比",
        u"λmin", u"", 3, Any, u"", {}, {}, nullptr, nullptr, &R::lambda, true },
    { etaAtLowestSpeed, Result, Number, u"η", u"最低转速时传递率（η）", u"最低转速下的传递率",
        u"ηmin", u"%", 2, Any, u"", {}, {}, nullptr, nullptr, &R::eta, true },
    { TAtLowestSpeed, Result, Number, u"T", u"最低转速时隔振效率（T）", u"最低转速下的隔振效率",
        u"Tmin", u"%", 2, Any, u"", {}, {}, nullptr, nullptr, &R::T, true },

    // A catalogue's columns that describe a model and take no part in choosing it.
    { series, Remark, Text, u"", u"系列", u"系列", u"", u"", -1, Any, u"" },
    { remark, Remark, Text, u"", u"备注", u"备注", u"", u"", -1, Any, u"" },
    // The load per spring as a share of a model's rated load, which tells how much of the spring
    // a choice uses.
    { loadShare, SelectionOutcome, Number, u"W/Wo", u"荷载率（W/Wo）", u"荷载与额定荷载之比",
        u"W/Wo", u"%", 1, Any, u"" },
    // Where a sheet's spring data came from: chosen from a catalogue, completed from it, or as
    // given.
    { springSource, SelectionOutcome, Text, u"", u"弹簧数据来源", u"弹簧数据来源", u"", u"", -1,
        Any, u"" },
    // The loads support by support, where a layout is given.
    { heaviestSupport, SupportResult, Number, u"Pmax", u"最大支座荷载（kg）", u"最大支座荷载", u"Pmax",
        u"kg", 1, Any, u"" },
    { lightestSupport, SupportResult, Number, u"Pmin", u"最小支座荷载（kg）", u"最小支座荷载", u"Pmin",
        u"kg", 1, Any, u"" },
    { deepestSupport, SupportResult, Number, u"δi,max", u"最大支座变形（mm）", u"最大支座变形",
        u"δi,max", u"mm", 1, Any, u"" },
    // The stiffness per spring that reaches a target efficiency, and the deflection it gives: a
    // results table has both for each target, headed by the target and these ("T = 90 % 所需刚度
    // （K）", "设计要求时压缩深度（δ）").
    { stiffnessForTarget, TargetResult, Number, u"K", u"所需刚度（K）", u"所需刚度", u"K", u"kg/mm",
        2, Any, u"" },
    { deflectionForTarget, TargetResult, Number, u"δ", u"压缩深度（δ）", u"压缩深度", u"δ", u"mm", 1,
        Any, u"", u"时压缩深度（δ）" },

    // The rigid body's six modes, in mm in the layout's frame: the centres of gravity's heights
    // above the springs' top plane (either sign: a base hung in side brackets stands lower), each
    // body a uniform block about its own centre, and each spring's horizontal stiffness (the same
    // along x and y) over its vertical K, which a catalogue may give as well.
    { z1, RigidBody, Number, u"z1", u"水泵重心高度（z1）", u"水泵重心高度", u"z1", u"mm", 1, Any,
        u"", {}, {}, &SheetInputs::z1 },
    { z2, RigidBody, Number, u"z2", u"地台重心高度（z2）", u"地台重心高度", u"z2", u"mm", 1, Any,
        u"", {}, {}, &SheetInputs::z2 },
    { Bx, RigidBody, Number, u"Bx", u"地台长度（Bx）", u"地台长度", u"Bx", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::Bx },
    { By, RigidBody, Number, u"By", u"地台宽度（By）", u"地台宽度", u"By", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::By },
    { Bt, RigidBody, Number, u"Bt", u"地台厚度（Bt）", u"地台厚度", u"Bt", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::Bt },
    { ax, RigidBody, Number, u"ax", u"机组外形长度（ax）", u"机组外形长度", u"ax", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::ax },
    { ay, RigidBody, Number, u"ay", u"机组外形宽度（ay）", u"机组外形宽度", u"ay", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::ay },
    { az, RigidBody, Number, u"az", u"机组外形高度（az）", u"机组外形高度", u"az", u"mm", 1, Positive,
        u"", {}, {}, &SheetInputs::az },
    { KhOverK, RigidBody, Number, u"Kh/K", u"水平刚度比（Kh/K）", u"水平刚度比", u"Kh/K", u"", -1,
        Positive, u"", {}, {}, &SheetInputs::KhOverK },
    // What the modes give: each mode's frequency (a results table has one for each, "f1" … "f6",
    // by ascending frequency), the lowest frequency ratio among them at the governing speed, and
    // the moments of inertia about the combined centre of gravity.
    { modeFrequency, ModeResult, Number, u"fi", u"刚体振型频率（fi）", u"刚体振型频率", u"fi", u"Hz",
        3, Any, u"" },
    { lowestModeRatio, ModeResult, Number, u"λi,min", u"最小振型频率比（λi,min）",
        u"最小振型频率比", u"λi,min", u"", 3, Any, u"" },
    { momentOfInertia, ModeResult, Number, u"J", u"转动惯量（J）", u"转动惯量", u"J", u"kg·m²", 1,
        Any, u"" },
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

// A set of quantities, one bit each: what a check compares, which columns a file has.
class QuantitySet {
public:
    constexpr QuantitySet() = default;
    constexpr QuantitySet(std::initializer_list<QuantityId> ids)
    {
        for (const QuantityId id : ids)
            add(id);
    }
    constexpr void add(QuantityId id) { words_[word(id)] |= bit(id); }
    constexpr bool contains(QuantityId id) const { return (words_[word(id)] & bit(id)) != 0; }
    constexpr bool intersects(QuantitySet other) const
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            if ((words_[i] & other.words_[i]) != 0)
                return true;
        return false;
    }
    constexpr bool isEmpty() const
    {
        for (const std::uint64_t bits : words_)
            if (bits != 0)
                return false;
        return true;
    }
    constexpr QuantitySet& operator|=(QuantitySet other)
    {
        for (std::size_t i = 0; i < words_.size(); ++i)
            words_[i] |= other.words_[i];
        return *this;
    }
    constexpr bool operator==(const QuantitySet&) const = default;

    static constexpr std::size_t capacity = 128;

private:
    static constexpr std::size_t word(QuantityId id) { return static_cast<std::size_t>(id) / 64; }
    static constexpr std::uint64_t bit(QuantityId id)
    {
        return std::uint64_t { 1 } << (static_cast<unsigned>(id) % 64);
    }
    std::array<std::uint64_t, capacity / 64> words_ {};
};
static_assert(quantity_table::rows.size() <= QuantitySet::capacity,
    "a QuantitySet holds a bit for each quantity");

constexpr const Quantity& quantity(QuantityId id)
{
    return quantity_table::rows[static_cast<std::size_t>(id)];
}

// The header that a results table writes for it: its caption, unless the table says otherwise.
constexpr QStringView headerOf(const Quantity& quantity)
{
    return quantity.header.isEmpty() ? quantity.caption : quantity.header;
}

// Whether a file's header may name the quantity: what the program works out (the results, the
// loads on the supports, the stiffness advice, what choosing from a catalogue finds) is written,
// never read.
constexpr bool isReadFromFiles(const Quantity& quantity)
{
    return quantity.role != QuantityRole::Result && quantity.role != QuantityRole::SupportResult
        && quantity.role != QuantityRole::SelectionOutcome
        && quantity.role != QuantityRole::TargetResult && quantity.role != QuantityRole::ModeResult;
}

// The quantity whose window field is the named control, if any.
const Quantity* quantityInBox(QStringView box);

// A kilogram of load in newtons: g in m/s², the calculation's g in mm/s² over a thousand (9.8).
inline constexpr double newtonsPerKilogram = gravity / 1000.0;

// The unit in which many reviewers check a load or a stiffness that the window gives in kilograms:
// a kilogram of load is 9.8 N.
struct ForceUnit {
    QStringView unit; // "kN" for kg, "N/mm" for kg/mm
    double perKilogram; // how many of it a kilogram (per mm) is
    int decimals;
};
std::optional<ForceUnit> forceUnitFor(QStringView unit);

// The sheet's name and symbol of a quantity, as the checks and reasons print it: "刚度 K".
QString sheetNameAndSymbol(const Quantity& quantity);

// A value as written (a catalogue's cell, a number's text) followed by the quantity's unit:
// "1000 kg"; as it is for a quantity without a unit.
QString writtenWithUnit(const QString& text, QuantityId id);
