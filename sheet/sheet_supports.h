#pragma once

// The loads support by support on a sheet: where a layout of the supports is given, the load and
// deflection of each spring under a rigid base whose centre of gravity is off the centre of the
// springs, with the texts the sheet prints about them. The transmissibility stays the vertical
// single-degree-of-freedom figure of the calculation.

#include "calc/isolation.h"
#include "model/sheet_inputs.h"
#include "supports/support_layout.h"
#include "supports/support_loads.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One row of the supports' table, as printed.
struct SupportLine {
    int number;
    QString x; // mm
    QString y;
    QString load; // Pi, kg
    QString force; // Pi, kN
    QString deflection; // δi, mm
    QString share; // Pi ÷ Wo in %, or — where Wo is not known
    bool overloaded; // above Wo, or carrying no load at all
};

struct SheetSupports {
    QStringList layout; // the inputs it was laid out from: "Lx = 1200 mm", "x1 = 150 mm", …
    // Why no loads are given: a layout left incomplete (naming what is missing), one that cannot
    // be made, an input that is not a number. Empty when the loads were computed.
    QString problem;
    SupportLayout points;
    SupportLoads loads;
    QList<SupportLine> lines;
    QString extremes; // the heaviest and lightest supports, the largest deflection and the tilt
    QString eccentricity; // of the centre of gravity from the centre of stiffness, and the shift
    QString assumption; // the model: a rigid base, equal springs, vertical only

    // The heaviest support's load, kg, where the loads are valid.
    std::optional<double> heaviestLoad() const;
    std::optional<double> deepestDeflection() const;
};

// What supportsOf words: everything the section prints, or only the loads and why there are none,
// for judging one spring after another, where the layout's texts would be built for nothing.
enum class SupportsWording { Full, LoadsOnly };

// The supports of a sheet; nothing when no layout input was given at all, so that the weight is
// shared equally as the window shares it.
std::optional<SheetSupports> supportsOf(const SheetInputs& inputs, const IsolationResults& results,
    SupportsWording wording = SupportsWording::Full);

// Why a layout cannot be made, and what the loads on its supports come to, in the sheet's words.
QString layoutProblemWording(LayoutProblem problem);
QString loadStatusWording(SupportLoadStatus status);

// "x,y;x,y;…" read as points, with fullwidth commas and semicolons as well; the reason when it
// does not read.
struct ParsedPoints {
    std::vector<SupportPoint> points;
    QString problem;
};
ParsedPoints parseSupportPoints(const QString& text);
