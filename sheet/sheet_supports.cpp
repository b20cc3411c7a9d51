/*
 * Works out the load and deflection of each support from a sheet's layout inputs, and words them
 * in the sheet's Chinese. supportsOf drives the work: it checks the inputs, lays the supports out
 * as a rectangle or from a parsed list of points, combines the two centres of gravity, has the
 * loads computed, and passes the SheetSupports it is filling to helpers that add the texts. Later
 * stages read what earlier ones left in that object, so their order matters. A stage that fails
 * writes its reason into problem and returns the object as far as it got.
 */
#include "sheet/sheet_supports.h"

#include "model/numbers.h"
#include "model/quantities.h"
#include "sheet/calculation_sheet.h"

#include <array>
#include <cmath>
#include <span>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text split at either of two characters (a comma and its fullwidth form), without a regular
// expression: sheets are built on worker threads (see significantDigits in worked_lines.cpp).
QStringList splitAtEither(const QString& text, QChar one, QChar other, Qt::SplitBehavior behavior)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The index runs one past the last character, so that the end of the text closes the last
        // part just as a separator does.
        if (i < text.size() && text[i] != one && text[i] != other)
            continue;
        // Only a part of no length can be skipped: "a;;b;" gives a and b, while a lone space
        // between separators still counts as a part. With KeepEmptyParts "1," gives two parts, the
        // second empty.
        if (behavior == Qt::KeepEmptyParts || i > start)
            parts << text.mid(start, i - start);
        start = i + 1;
    }
    return parts;
}

// A length on the plan as the sheet prints it: "75.8 mm".
QString mm(double value)
{
    return printedWithUnit(QuantityId::Lx, value);
}

// The table's texts are literals, which last as long as the program: a QString of one copies
// nothing.
QString named(QuantityId id)
{
    const QStringView symbol = quantity(id).sheetSymbol;
    return QString::fromRawData(symbol.data(), symbol.size());
}

// The unit of lengths on the plan.
QString millimetres()
{
    const QStringView unit = quantity(QuantityId::Lx).unit;
    return QString::fromRawData(unit.data(), unit.size());
}

// An input as the layout states it: "Lx = 1200 mm", "N = 4 只".
QString given(QuantityId id, double value)
{
    return named(id) + u" = "_s + withUnits(numberToText(value), value, quantity(id).unit);
}

// Why a layout input gives no number; empty when it does, or when it was left blank.
QString unreadable(const SheetInputs& in, QuantityId id)
{
    const SheetField& field = in.*quantity(id).field;
    // A blank field passes, so a caller that needs the value has to test for blank itself.
    // Infinities are refused along with NaN.
    if (isBlank(field) || std::isfinite(field.value))
        return {};
    return sheetNameAndSymbol(quantity(id)) + u" 不是数字（“"_s + field.text.trimmed() + u"”）"_s;
}

// The longest list of points that the layout's line repeats: longer ones stand on one line of the
// page only as their count, since the table of the supports lists every point.
constexpr qsizetype longestListShown = 100;

QString layoutText(const SheetInputs& in, bool custom, qsizetype points)
{
    using enum QuantityId;
    // The limit is compared with the characters of the trimmed text, not with the number of
    // points: twenty points like "-600,-400" with their semicolons make 199 characters, so only
    // their count is printed.
    const QString list = in.supportPoints.text.trimmed();
    const QString name = quantity(supportPoints).sheetName.toString();
    if (custom && list.size() > longestListShown)
        return u"按坐标布置："_s + name + u"共 "_s + QString::number(points)
            + u" 点（各点坐标见支座表），"_s + given(N, in.N.value);
    if (custom)
        return u"按坐标布置："_s + name + u' ' + list + u"，"_s + given(N, in.N.value);
    return u"矩形布置："_s + given(Lx, in.Lx.value) + u"，"_s + given(Ly, in.Ly.value) + u"，"_s
        + given(N, in.N.value) + u"，原点在矩形中心"_s;
}

// The base's centre of gravity: as given, or where the base is centred on its supports when left
// blank: the rectangle's centre, the origin, or the centroid of the supports listed one by one.
SupportPoint baseCentre(const SheetInputs& in, const SupportPoint& supportsCentre)
{
    // Each coordinate falls back on its own, so a typed x2 is kept when only y2 is blank.
    return { isBlank(in.x2) ? supportsCentre.x : in.x2.value,
        isBlank(in.y2) ? supportsCentre.y : in.y2.value };
}

QString centreText(
    const SheetInputs& in, const SupportPoint& base, bool custom, const CentreOfGravity& centre)
{
    using enum QuantityId;
    // This local text hides the function mm() for the rest of the body.
    const QString mm = u") "_s + millimetres();
    // The rectangle's centre is the origin, which the layout's line says; the centroid of a list
    // of points is where nobody typed it.
    const bool atCentroid = custom && (isBlank(in.x2) || isBlank(in.y2));
    // Typed coordinates are printed as numbers in full, while one taken from the centroid is a
    // computed value and is rounded to the places of Lx. For the rectangle a blank coordinate is
    // plainly 0.
    return u"水泵重心 (x1, y1) = ("_s + numberToText(in.x1.value) + u", "_s
        + numberToText(in.y1.value) + mm + u"，地台重心 (x2, y2) = ("_s
        + (custom && isBlank(in.x2) ? printedValue(Lx, base.x) : numberToText(base.x)) + u", "_s
        + (custom && isBlank(in.y2) ? printedValue(Lx, base.y) : numberToText(base.y)) + mm
        + (atCentroid ? u"（未填写，取支座形心）"_s : QString())
        + u"，合成重心 (xg, yg) = (W1·x1 + W2·x2, W1·y1 + W2·y2) / W0 = ("_s
        + printedValue(Lx, centre.x) + u", "_s + printedValue(Lx, centre.y) + mm;
}

// Why the loads are there and the deflections are not: the stiffness they rest on.
QString deflectionProblem(const SheetInputs& in, const SupportLoads& loads)
{
    const QString K = sheetNameAndSymbol(quantity(QuantityId::K));
    // The blank test comes first, so that an empty field is reported as not filled in rather than
    // quoted as something that is not a number. The last return takes whatever the named causes
    // leave over, and so relies on being called only when there are loads but no deflections.
    if (isBlank(in.K))
        return K + u" 未填写，求不出各支座变形（荷载与刚度无关）"_s;
    if (std::isnan(in.K.value))
        return K + u" 不是数字（“"_s + in.K.text.trimmed() + u"”），求不出各支座变形"_s;
    if (loads.deflectionProblem == SupportLoadStatus::StiffnessNotPositive)
        return K + u" 不为正，求不出各支座变形"_s;
    return K + u" = "_s + writtenWithUnit(numberToText(in.K.value), QuantityId::K)
        + u"，支座变形超出可计算的范围"_s;
}

void describeLoads(SheetSupports& supports, const SheetInputs& in)
{
    const SupportLoads& loads = supports.loads;
    // Without a usable Wo there is nothing to divide by: the share prints as a dash, and a row is
    // then flagged only when its support carries no load. With Wo = 500 kg, a load of 520 kg
    // prints a share of 104 and is flagged; exactly 500 kg is not, as the comparison is strict.
    const bool rated = std::isfinite(in.Wo.value) && in.Wo.value > 0.0;
    const bool deflections = loads.hasDeflections();
    // Dereferenced without a test: the unit of W in the quantities table must be one that
    // forceUnitFor knows.
    const ForceUnit kiloNewtons = *forceUnitFor(quantity(QuantityId::W).unit);
    for (const SupportLoad& support : loads.supports) {
        supports.lines << SupportLine { support.number, printedValue(QuantityId::Lx, support.x),
            printedValue(QuantityId::Lx, support.y), printedValue(QuantityId::W, support.P),
            readingText(support.P * kiloNewtons.perKilogram, kiloNewtons.decimals),
            deflections ? printedValue(QuantityId::delta, support.delta) : u"—"_s,
            rated ? printedValue(QuantityId::loadShare, support.P / in.Wo.value * 100.0) : u"—"_s,
            support.P <= 0.0 || (rated && support.P > in.Wo.value) };
    }
    const auto kN = [](double load) { return printedWithUnits(QuantityId::W, load); };
    supports.extremes = sheetNameAndSymbol(quantity(QuantityId::heaviestSupport)) + u" = "_s
        + kN(loads.largestLoad.value) + u"（第 "_s + QString::number(loads.largestLoad.number)
        + u" 号），最小 "_s + named(QuantityId::lightestSupport) + u" = "_s
        + kN(loads.smallestLoad.value) + u"（第 "_s + QString::number(loads.smallestLoad.number)
        + u" 号）；"_s
        + (deflections ? sheetNameAndSymbol(quantity(QuantityId::deepestSupport)) + u" = "_s
                    + printedWithUnit(QuantityId::delta, loads.largestDeflection.value)
                    + u"，倾斜（最大与最小变形之差）"_s
                    + printedWithUnit(QuantityId::delta, loads.tilt)
                       : deflectionProblem(in, loads));
}

void describeEccentricity(SheetSupports& supports)
{
    const SupportLoads& loads = supports.loads;
    // The share arrives as a fraction, so 0.05 is printed as 5 %; where there is none, the bracket
    // is left out altogether.
    auto share = [](const std::optional<double>& part, const QString& of) {
        return part ? u"（"_s + of + u"的 "_s
                + printedWithUnit(QuantityId::loadShare, *part * 100.0) + u"）"_s
                    : QString();
    };
    const SupportPoint shift = loads.shiftToRemoveEccentricity();
    const QString point = u") "_s + millimetres();
    supports.eccentricity = u"刚度中心 ("_s
        + printedValue(QuantityId::Lx, loads.centreOfStiffness.x) + u", "_s
        + printedValue(QuantityId::Lx, loads.centreOfStiffness.y) + point + u"，合成重心 ("_s
        + printedValue(QuantityId::Lx, loads.centreOfGravity.x) + u", "_s
        + printedValue(QuantityId::Lx, loads.centreOfGravity.y) + point + u"；偏心 ex = "_s
        + mm(loads.ex) + share(loads.exShare, u"支座纵向范围"_s) + u"，ey = "_s + mm(loads.ey)
        + share(loads.eyShare, u"支座横向范围"_s) + u"；全部支座整体移动 x "_s + mm(shift.x)
        + u"、y "_s + mm(shift.y) + u"，可使刚度中心位于重心之下"_s;
}

} // namespace

QString layoutProblemWording(LayoutProblem problem)
{
    using enum QuantityId;
    const QString springs = sheetNameAndSymbol(quantity(N));
    // There is no default case, so compilers that check enum switches can point out a new
    // LayoutProblem left without words. The return after the switch serves values outside the
    // enumerators.
    switch (problem) {
    case LayoutProblem::None:
        return {};
    case LayoutProblem::CountNotWhole:
        return springs + u" 不是整数，无法布置支座"_s;
    case LayoutProblem::CountBelowFour:
        return springs + u" 少于 4，无法按矩形布置"_s;
    case LayoutProblem::CountOdd:
        return springs + u" 为奇数，无法按矩形两侧对称布置"_s;
    case LayoutProblem::CountTooLarge:
        return springs + u" 超过 "_s + QString::number(maxSupportCount) + u"，无法布置支座"_s;
    case LayoutProblem::SideNotPositive:
        return u"支座布置尺寸 "_s + named(Lx) + u"、"_s + named(Ly) + u" 须为正数"_s;
    // supportsOf words a mismatch itself, with both counts, and returns before it would come here.
    case LayoutProblem::CountMismatch:
        return quantity(supportPoints).sheetName.toString() + u"的个数与"_s + springs + u" 不符"_s;
    }
    return {};
}

QString loadStatusWording(SupportLoadStatus status)
{
    switch (status) {
    case SupportLoadStatus::Valid:
        return u"各支座荷载均为正，惯性地台平稳支承"_s;
    case SupportLoadStatus::LiftsOff:
        return u"有支座荷载不为正：惯性地台在该处脱离弹簧，所列荷载不成立"_s;
    case SupportLoadStatus::Unstable:
        return u"支座位于同一直线上或重合，惯性地台不稳定"_s;
    case SupportLoadStatus::NoSupports:
        return u"没有支座"_s;
    case SupportLoadStatus::NotFinite:
        return u"重量、重心、刚度或支座坐标不是有限数，或超出计算范围"_s;
    case SupportLoadStatus::WeightNotPositive:
        return sheetNameAndSymbol(quantity(QuantityId::W0)) + u" 不为正"_s;
    case SupportLoadStatus::StiffnessNotPositive:
        return sheetNameAndSymbol(quantity(QuantityId::K)) + u" 不为正"_s;
    }
    return {};
}

std::optional<double> SheetSupports::heaviestLoad() const
{
    // Any status but Valid gives nothing, including LiftsOff, whose loads do not hold once the
    // base has left a spring.
    if (loads.status != SupportLoadStatus::Valid)
        return std::nullopt;
    return loads.largestLoad.value;
}

std::optional<double> SheetSupports::deepestDeflection() const
{
    // Needs more than heaviestLoad does: the loads do not depend on the stiffness, so with K blank
    // there can be a heaviest load and still no deflection.
    if (loads.status != SupportLoadStatus::Valid || !loads.hasDeflections())
        return std::nullopt;
    return loads.largestDeflection.value;
}

ParsedPoints parseSupportPoints(const QString& text)
{
    ParsedPoints parsed;
    // Empty parts are dropped, so a trailing semicolon does no harm and an empty text gives no
    // points and no problem. The number in the message counts the parts that remain: in "1,2;;3"
    // the bad one is point 2.
    const QStringList pairs = splitAtEither(text, u';', u'；', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QStringList coordinates = splitAtEither(pairs[i], u',', u'，', Qt::KeepEmptyParts);
        // Any count of coordinates other than two becomes NaN, so "5" and "1,2,3" fail the same
        // test as text that is not a number.
        const double x = coordinates.size() == 2 ? textToNumber(coordinates[0]) : std::nan("");
        const double y = coordinates.size() == 2 ? textToNumber(coordinates[1]) : std::nan("");
        if (!std::isfinite(x) || !std::isfinite(y)) {
            parsed.problem = u"支座坐标第 "_s + QString::number(i + 1) + u" 点“"_s
                + pairs[i].trimmed() + u"”不是 x,y 两个数"_s;
            // All or nothing: the points read before the bad one are dropped, so a caller never
            // lays out part of a list.
            parsed.points.clear();
            return parsed;
        }
        parsed.points.push_back({ x, y });
    }
    return parsed;
}

std::optional<SheetSupports> supportsOf(
    const SheetInputs& in, const IsolationResults& results, SupportsWording wording)
{
    const bool worded = wording == SupportsWording::Full;
    // No value means that no layout was asked for; a layout that was asked for but fails comes
    // back as an object with problem set.
    if (!hasSupportLayout(in))
        return std::nullopt;
    // The assumption is set before any check, so every early return below carries it.
    SheetSupports supports;
    // Where the rigid body's modes are asked for, the rocking is in their section.
    supports.assumption
        = u"按刚性惯性地台、各弹簧刚度相同、仅计竖向荷载求各支座荷载；传递率仍按竖向单"
          u"自由度计算，"_s
        + (hasRigidBodyData(in) ? u"偏心荷载引起的摇摆振动见“刚体振动（六自由度）”一节。"_s
                                : u"偏心荷载引起的摇摆振动未计入。"_s);

    // One rule for every door: the rectangle needs Lx and Ly, a list of points replaces them,
    // and either needs the pump set's centre of gravity; the base's defaults to the origin.
    using enum QuantityId;
    const bool custom = !isBlank(in.supportPoints);
    QStringList missing;
    // x2 and y2 are not required, as baseCentre fills them in. The two arrays differ in type, so
    // one branch of the conditional below is made a span explicitly to give both a common type.
    constexpr std::array rectangle { Lx, Ly, x1, y1 };
    constexpr std::array points { x1, y1 };
    for (const QuantityId id : custom ? std::span<const QuantityId>(points) : rectangle)
        if (isBlank(in.*quantity(id).field))
            missing << named(id);
    if (!missing.isEmpty()) {
        supports.problem = u"支座布置不完整，缺少 "_s + missing.join(u"、"_s)
            + u"（矩形布置需 Lx、Ly、x1、y1，或以支座坐标代替 Lx、Ly；x2、y2 可不填）"_s;
        return supports;
    }
    for (const QuantityId id : { Lx, Ly, x1, y1, x2, y2 }) {
        // A list of points replaces the sides, so unreadable text left in Lx or Ly must not stop
        // it.
        if (custom && (id == Lx || id == Ly))
            continue;
        if (const QString problem = unreadable(in, id); !problem.isEmpty()) {
            supports.problem = problem;
            return supports;
        }
    }

    qsizetype listed = 0;
    if (custom) {
        const ParsedPoints parsed = parseSupportPoints(in.supportPoints.text);
        listed = qsizetype(parsed.points.size());
        if (!parsed.problem.isEmpty()) {
            supports.problem = parsed.problem;
            return supports;
        }
        supports.points = customLayout(in.N.value, parsed.points);
        // Returns before the layout texts and the centre of gravity are made. Three points with N
        // = 4 are reported with both numbers.
        if (supports.points.problem == LayoutProblem::CountMismatch) {
            supports.problem = u"支座坐标有 "_s + QString::number(parsed.points.size())
                + u" 点，而"_s + sheetNameAndSymbol(quantity(N)) + u" = "_s
                + numberToText(in.N.value);
            return supports;
        }
    } else {
        supports.points = rectangularLayout(in.N.value, in.Lx.value, in.Ly.value);
    }
    const SupportPoint base = baseCentre(
        in, custom ? supportCentroid(supports.points.points) : SupportPoint { 0.0, 0.0 });
    // By the formula that centreText prints, W1 = 600 at x1 = 150 and W2 = 900 at x2 = 0 give xg =
    // 90000 / 1500 = 60 mm.
    const CentreOfGravity centre = combinedCentreOfGravity(
        { in.W1.value, in.x1.value, in.y1.value }, { in.W2.value, base.x, base.y });
    // Added before the layout's problem is looked at, so that a layout refused just below still
    // shows the inputs it came from.
    if (worded)
        supports.layout << layoutText(in, custom, listed) << centreText(in, base, custom, centre);
    if (supports.points.problem != LayoutProblem::None) {
        supports.problem = layoutProblemWording(supports.points.problem) + u"（N = "_s
            + numberToText(in.N.value) + u"）"_s;
        return supports;
    }

    // K goes in unchecked, even when blank: the loads can be had without it, and deflectionProblem
    // explains the missing deflections.
    supports.loads
        = supportLoads(supports.points.points, results.W0, centre.x, centre.y, in.K.value);
    // Comes before the test for loads, because the centres may be known where the loads are not,
    // and the eccentricity is then still printed beside the problem.
    if (worded && supports.loads.hasCentres())
        describeEccentricity(supports);
    if (!supports.loads.hasLoads()) {
        supports.problem = loadStatusWording(supports.loads.status);
        return supports;
    }
    // With LoadsOnly the rows and texts stay empty, and callers read loads directly. An empty
    // problem is what marks success in both modes.
    if (worded)
        describeLoads(supports, in);
    return supports;
}
