#pragma once

// The calculation sheet of one pump set as a value: what was put in, every result with its formula,
// the checks against the design requirement and the spring's ratings, the stiffness that would
// reach a target efficiency and the points of the transmissibility curve. The PDF page, the CSV
// line and the window's preview each take this value and hold no formula of their own, and every
// text a page prints is built here.

#include "calc/isolation.h"
#include "model/checks.h"
#include "model/quantities.h"
#include "model/sheet_inputs.h"
#include "sheet/sheet_modes.h"
#include "sheet/sheet_selection.h"
#include "sheet/sheet_supports.h"
#include "sheet/verdict.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include <optional>
#include <span>

// One input as the sheet lists it: 水泵工作重量 W1 = 1680 kg（16.46 kN）, or where a file gave it
// in another unit, as given and as converted: 水泵工作重量 W1 = 8085 N（825.0 kg）.
struct SheetInputLine {
    QuantityId quantity;
    QString caption; // the window's caption without its bracketed symbol
    QString symbol;
    QString unit; // empty for a pure number
    QString valueText; // numberToText of the value read, the model's text, or "—" when blank
    QString note; // why a value gives no number ("未填写", "不是数字"), or that it is the default
    double value; // NaN for the spring model, which is a name
    QString shown = {}; // as printed: the value with its unit and its force in N, or with its note,
                        // or as given in another unit with the value it was converted to
};

// One line of the calculation: W0 = W1 + W2 = 1680 + 1643 = 3323.0 kg.
struct SheetResultLine {
    QuantityId quantity;
    QString caption;
    QString symbol;
    QString unit;
    QString formula; // in symbols, in the order of the calculation
    QString substituted; // the same formula with the values put in, as printed
    double value; // full precision, from computeIsolation
    int decimals; // the places the result is printed with
    QString valueText; // the value rounded to `decimals`, or "∞", "-∞", "NaN"
    QString shown; // the result as printed after "=": the value, its unit and its force in N
};

// One check (校核) as a sheet found it: an input against the range it must lie in, a result
// against a rating, the design requirement or a usual limit. What the check is, its title,
// condition, level and the quantities it compares, is its row of the table of checks.
struct SheetCheck {
    CheckId id;
    CheckLevel level; // the row's, but 参考 for a check shown without a verdict
    Verdict verdict;
    // As printed, the row's title and condition; empty in a sheet's verdicts alone.
    QString title;
    QString condition;
    QString left; // the first value compared, as printed: "W = 830.8 kg（8.14 kN）"
    QString right; // the second one: "Wo = 1000.0 kg（9.80 kN）"
    QString reason; // one line: why it holds or fails, or which field or result is missing
    // The fault alone, where it does not hold, as a list of candidates says it: "超出额定工作荷载
    // 10.8 kg", without what to do about it; empty where it holds, and in a sheet's verdicts alone.
    QString fault = {};
    // Where it fails, how far it misses, as a share of its limit: value ÷ limit − 1 for a limit
    // that a value must not exceed (W/Wo − 1, δ/δmax − 1), limit ÷ value − 1 for one it must reach
    // (√2/λ − 1), (T_req − T) ÷ T_req for the efficiency; NaN where it has no such measure (an
    // input out of its range, a layout that tips) or does not fail.
    double miss = std::numeric_limits<double>::quiet_NaN();
};

// The stiffness per spring that reaches a target isolation efficiency at the governing speed with
// the same loads, spring count and damping, on the isolating side of resonance (λ > √2), bounded by
// the spring's working range where δmax is given.
struct StiffnessForTarget {
    double targetT = 0.0; // %
    bool isRequirement = false; // the design's own T_req rather than a usual figure
    // Where T(K) = targetT, at full precision; empty when no stiffness reaches it, or when the
    // deflection it needs lies beyond the spring's working range.
    std::optional<double> K; // kg/mm
    std::optional<double> delta; // the static deflection that K gives, mm
    std::optional<double> lambda; // the frequency ratio that K gives
    // The limits as printed: the largest K and the smallest δ at their printed precision whose T,
    // put back into the calculation at the governing speed, meets the target.
    std::optional<double> limitK;
    std::optional<double> limitDelta;
    bool beyondWorkingRange = false; // the deflection needed exceeds δmax
    // As the sheet prints it: the limit ("T ≥ 90 %（n = 1450 rpm）：K ≤ 171.97 kg/mm …"), or why
    // there is none; and beneath it what the limit means or what the spring allows instead.
    QString headline;
    QString detail;
};

// The efficiencies every sheet finds the stiffness for, %: the usual requirement and a better one,
// beside the design's own T_req where it asks for another.
inline constexpr std::array<double, 2> usualTargetEfficiencies { usualRequiredEfficiency, 95.0 };

struct CurvePoint {
    double lambda;
    double eta; // %
};

// η against λ for the sheet's damping ratio, to be drawn on log–log axes.
struct TransmissibilityCurve {
    double lambdaFrom; // 0.1
    double lambdaTo; // 10, or a decade beyond the operating λ when that is larger
    QList<CurvePoint>
        points; // from lambdaFrom to lambdaTo, evenly spaced in log λ; empty if D is not a number
    std::optional<CurvePoint> operating; // at the pump's speed; empty when λ or η cannot be drawn
    std::optional<CurvePoint> lowestSpeed; // at the lowest speed of a variable-speed pump
    QString note; // why a point or the curve is missing; empty otherwise
};

struct CalculationSheet {
    SheetIdentification identification;
    QList<SheetInputLine> inputs;
    // Where a file gave inputs in other units than the sheet's: the one line under the inputs that
    // says which were converted, and how. Empty otherwise.
    QString unitsNote;
    IsolationInputs numbers; // the six numbers the calculation read
    IsolationResults results; // full precision, as computeIsolation gave them
    std::optional<IsolationResults> lowestSpeedResults; // the same at the lowest speed, when given
    double requiredT; // the design requirement T_req, %
    double governingSpeed; // the speed it is checked at: the lowest where given, else n
    QList<SheetResultLine> resultLines; // those at the lowest speed after the rest
    QList<SheetCheck> checks;
    // What the checks of the spring rest on where no layout is given: the mean load W0 / N, said
    // above the checks. Empty with a layout.
    QString loadBasis;
    // Where the spring is outside its working range, why λ, η and T are no verdict; said below the
    // calculation. Empty within it.
    QString workingRange;
    QList<StiffnessForTarget> stiffnessTargets; // for usualTargetEfficiencies, then T_req
    TransmissibilityCurve curve;
    // The loads support by support, where a layout of the supports is given; the load per spring
    // W = W0 / N stands for every support otherwise.
    std::optional<SheetSupports> supports;
    // The six modes of the rigid body, where any of its data is given.
    std::optional<SheetModes> modes;
    QString precisionNote; // the reading precision of each kind of quantity, in one line
    QString conclusion; // 结论: the worst verdict and the checks that did not hold, by name
    QStringList basis; // 计算依据: the method, the constants, the standards the engineer gave
    // The spring's selection from a catalogue, where the sheet's model is in one or was chosen
    // from it.
    std::optional<SheetSelection> selection;

    // The line of an input; every input, spring datum and the model is always listed.
    const SheetInputLine& input(QuantityId quantity) const;
};

// What a sheet is built with: everything a page prints, or only what a results table and a
// summary line read of it — the results, each check's id, level and verdict, the stiffness for
// each target, the loads support by support and the selection's source — from the same code,
// without the texts of its lines, checks, advice and curve, which a table alone would build for
// nothing.
enum class SheetContent { Whole, ResultsOnly };

// The sheet of a pump set, with the section of its spring's selection where one is given: the
// inputs that came from the catalogue say so, and a spring the rule was to choose where no model
// qualifies fails a requirement of its own.
CalculationSheet buildSheet(const SheetInputs& inputs,
    std::optional<SheetSelection> selection = std::nullopt,
    SheetContent content = SheetContent::Whole);

// What the sheet of `inputs` comes to without its texts, from the very code that builds it: the
// results and each check's id, level and verdict, but no values, reasons or other lines. Choosing
// among a catalogue's springs builds this for every model and a whole sheet only for those it
// shows.
struct SheetVerdicts {
    IsolationResults results;
    std::optional<IsolationResults> lowestSpeedResults;
    QList<SheetCheck> checks;
    // The heaviest support's load, kg, where a layout gives valid loads support by support, and
    // the largest deflection where the stiffness gives it too.
    std::optional<double> heaviestSupport;
    std::optional<double> deepestSupport;
    // W > Ws, δ > δmax or H − δ < H_s: λ, η and T describe no spring (workingRangeOf).
    bool outsideWorkingRange = false;
    // The lowest λi among the rigid body's modes at the governing speed, where they were found.
    std::optional<double> lowestModeRatio;
};
SheetVerdicts sheetVerdicts(const SheetInputs& inputs);

// T at the speed the design requirement is checked at: the lowest where given, else n.
double governingEfficiency(
    const IsolationResults& results, const std::optional<IsolationResults>& lowestSpeedResults);

// What a whole sheet comes to: the worst of its checks. A failed requirement is worse than one that
// cannot be checked, and both are worse than advice that is not followed; information is no
// verdict.
struct WorstVerdict {
    Verdict verdict;
    CheckLevel level;
    int openAdvice = 0; // advice that does not hold or cannot be checked
};
WorstVerdict worstVerdict(std::span<const SheetCheck> checks);

// The check of that row among a sheet's checks; nullptr where the sheet does not have it.
const SheetCheck* findCheck(std::span<const SheetCheck> checks, CheckId id);

QString verdictText(Verdict verdict); // 满足, 不满足, 无法校核, —
QString levelText(CheckLevel level); // 要求, 建议, 参考
// 结论 as the sheet, the summary and the results table word it: 满足 when everything holds;
// 满足要求（有 2 条建议） when every requirement holds and advice is left open; 不满足 or 无法校核
// for a requirement that fails or cannot be checked.
QString worstVerdictText(WorstVerdict worst);

// One line of a schedule's summary page.
struct SheetSummaryLine {
    QString tag; // 设备编号
    QString equipmentName; // 设备名称
    double W; // kg
    double delta; // mm
    double fo; // Hz
    double lambda;
    double T; // %
    std::optional<double> TAtLowestSpeed; // %, for a variable-speed pump
    std::optional<double> heaviestSupport; // kg, where a layout gives the loads support by support
    bool outsideWorkingRange = false; // λ and T describe no spring, and are no verdict
    WorstVerdict worst;
    // The lowest λi among the rigid body's modes, where they were found.
    std::optional<double> lowestModeRatio = std::nullopt;
    int pages = 1; // the pages of its sheet, where a document counts them
    // What the summary page's head and signature rows gather from the sheets.
    QString projectName; // 工程名称
    QString date; // 日期
    QString calculatedBy;
    QString checkedBy;
    QString approvedBy;
};
SheetSummaryLine summaryLineOf(const CalculationSheet& sheet);

// The reading precision of the sheet: a value rounded half to even to `decimals` places (from the
// decimal the window shows for it), or "∞", "-∞", "NaN" as the window writes them; a value that
// would read as zero, and is not, keeps three significant digits.
QString readingText(double value, int decimals);

// A value of a quantity as the sheet prints it: rounded to the quantity's decimals, or as read
// where the sheet never rounds it.
QString printedValue(QuantityId id, double value);
// The same followed by the quantity's unit: "33.2 mm".
QString printedWithUnit(QuantityId id, double value);

// A load or a stiffness with its unit and, beside it, in kN or N/mm: "830.8 kg（8.14 kN）". Other
// units as they are: "41.5 mm".
QString withUnits(const QString& valueText, double value, QStringView unit);
// A value of a quantity as the sheet prints it, with its unit and, for a load or a stiffness, in
// kN or N/mm beside it: "830.8 kg（8.14 kN）".
QString printedWithUnits(QuantityId id, double value);
