#pragma once

// The calculation sheet of one pump set as a value: what was put in, every result with its formula,
// the checks against the spring's ratings, the stiffness that would reach a target efficiency and
// the points of the transmissibility curve. The PDF page, the CSV line and the window's preview
// each take this value and hold no formula of their own.

#include "calc/isolation.h"
#include "model/quantities.h"
#include "model/sheet_inputs.h"

#include <QList>
#include <QString>
#include <optional>
#include <span>

// One input as the sheet lists it: 水泵工作重量 W1 = 1680 kg.
struct SheetInputLine {
    QuantityId quantity;
    QString caption; // the window's caption without its bracketed symbol
    QString symbol;
    QString unit; // empty for a pure number
    QString valueText; // numberToText of the value read, or the text itself for the spring model
    QString note; // why a value reads as NaN ("未填写", "不是数字"); empty otherwise
    double value; // NaN for the spring model, which is a name
};

// One result: W0 = W1 + W2 = 1680 + 1643 = 3323.0 kg.
struct SheetResultLine {
    QString caption;
    QString symbol;
    QString unit;
    QString formula; // in symbols, in the order of the calculation
    QString substituted; // the same formula with the values put in, as printed
    double value; // full precision, from computeIsolation
    int decimals; // the reading precision of this quantity
    QString valueText; // the value rounded to `decimals`, or "∞", "-∞", "NaN"
};

enum class Verdict { Holds, Fails, CannotCheck };
enum class CheckLevel { Requirement, Advice };

// One check (校核): a result against a rating or a usual limit.
struct SheetCheck {
    QString title; // what is checked, in a few words
    QString condition; // when it holds, in symbols: "W ≤ Wo"
    CheckLevel level;
    Verdict verdict;
    QString left; // the first value compared, as printed: "W = 830.8 kg"
    QString right; // the second one: "Wo = 1000.0 kg"
    QString reason; // one line: why it holds or fails, or which field or result is missing
};

// The stiffness per spring that reaches a target isolation efficiency with the same loads, spring
// count, damping and speed, on the isolating side of resonance (λ > √2).
struct StiffnessForTarget {
    double targetT; // %
    std::optional<double> K; // kg/mm; empty when no stiffness reaches the target
    std::optional<double> delta; // the static deflection that K gives, mm
    std::optional<double> lambda; // the frequency ratio that K gives
    // As the sheet prints it: the stiffness ("T = 90 %：K = 171.98 kg/mm"), or why there is none;
    // and beneath a stiffness, the deflection and frequency ratio it gives and what it means.
    QString headline;
    QString detail; // empty when there is no stiffness
};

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
    IsolationInputs numbers; // the six numbers the calculation read
    IsolationResults results; // full precision, as computeIsolation gave them
    std::optional<IsolationResults> lowestSpeedResults; // the same at the lowest speed, when given
    QList<SheetResultLine> resultLines;
    QList<SheetCheck> checks;
    QList<StiffnessForTarget> stiffnessTargets; // for T = 90 % and 95 %
    TransmissibilityCurve curve;
    QString precisionNote; // the reading precision of each kind of quantity, in one line

    // The line of an input; every input, spring datum and the model is always listed.
    const SheetInputLine& input(QuantityId quantity) const;
};

CalculationSheet buildSheet(const SheetInputs& inputs);

// What a whole sheet comes to: the worst of its checks. A failed requirement is worse than one that
// cannot be checked, and both are worse than advice that is not followed.
struct WorstVerdict {
    Verdict verdict;
    CheckLevel level;
};
WorstVerdict worstVerdict(std::span<const SheetCheck> checks);

QString verdictText(Verdict verdict); // 满足, 不满足, 无法校核
QString levelText(CheckLevel level); // 要求, 建议
// 满足; 不满足 or 无法校核 for a requirement; the same followed by "（建议）" for advice.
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
    WorstVerdict worst;
};
SheetSummaryLine summaryLineOf(const CalculationSheet& sheet);

// The reading precision of the sheet: a value rounded to `decimals` places, or "∞", "-∞", "NaN" as
// the window writes them.
QString readingText(double value, int decimals);

// A value of a quantity as the sheet prints it: rounded to the quantity's decimals, or as read
// where the sheet never rounds it.
QString printedValue(QuantityId id, double value);
