#include "sheet/sheet_supports.h"

#include "model/numbers.h"
#include "model/quantities.h"
#include "sheet/calculation_sheet.h"

#include <QRegularExpression>
#include <array>
#include <cmath>
#include <span>

using namespace Qt::Literals::StringLiterals;

namespace {

QString mm(double value)
{
    return printedValue(QuantityId::Lx, value) + u" mm"_s;
}

QString named(QuantityId id)
{
    return quantity(id).sheetSymbol.toString();
}

// Why a layout input gives no number; empty when it does, or when it was left blank.
QString unreadable(const SheetInputs& in, QuantityId id)
{
    const SheetField& field = in.*quantity(id).field;
    if (isBlank(field) || std::isfinite(field.value))
        return {};
    return sheetNameAndSymbol(quantity(id)) + u" 不是数字（“"_s + field.text.trimmed() + u"”）"_s;
}

// The longest list of points that the layout's line repeats: longer ones stand on one line of the
// page only as their count, since the table of the supports lists every point.
constexpr qsizetype longestListShown = 100;

QString layoutText(const SheetInputs& in, bool custom, qsizetype points)
{
    const QString list = in.supportPoints.text.trimmed();
    if (custom && list.size() > longestListShown)
        return u"按坐标布置：支座坐标共 "_s + QString::number(points)
            + u" 点（各点坐标见支座表），N = "_s + numberToText(in.N.value) + u" 只"_s;
    if (custom)
        return u"按坐标布置：支座坐标 "_s + list + u"，N = "_s + numberToText(in.N.value)
            + u" 只"_s;
    return u"矩形布置：Lx = "_s + numberToText(in.Lx.value) + u" mm，Ly = "_s
        + numberToText(in.Ly.value) + u" mm，N = "_s + numberToText(in.N.value)
        + u" 只，原点在矩形中心"_s;
}

double orZero(const SheetField& field)
{
    return isBlank(field) ? 0.0 : field.value;
}

QString centreText(const SheetInputs& in, const CentreOfGravity& centre)
{
    using enum QuantityId;
    return u"水泵重心 (x1, y1) = ("_s + numberToText(in.x1.value) + u", "_s
        + numberToText(in.y1.value) + u") mm，地台重心 (x2, y2) = ("_s + numberToText(orZero(in.x2))
        + u", "_s + numberToText(orZero(in.y2))
        + u") mm，合成重心 (xg, yg) = (W1·x1 + W2·x2, W1·y1 + W2·y2) / W0 = ("_s
        + printedValue(Lx, centre.x) + u", "_s + printedValue(Lx, centre.y) + u") mm"_s;
}

// Why the loads are there and the deflections are not: the stiffness they rest on.
QString deflectionProblem(const SheetInputs& in, const SupportLoads& loads)
{
    const QString K = sheetNameAndSymbol(quantity(QuantityId::K));
    if (isBlank(in.K))
        return K + u" 未填写，求不出各支座变形（荷载与刚度无关）"_s;
    if (std::isnan(in.K.value))
        return K + u" 不是数字（“"_s + in.K.text.trimmed() + u"”），求不出各支座变形"_s;
    if (loads.deflectionProblem == SupportLoadStatus::StiffnessNotPositive)
        return K + u" 不为正，求不出各支座变形"_s;
    return K + u" = "_s + numberToText(in.K.value) + u" kg/mm，支座变形超出可计算的范围"_s;
}

void describeLoads(SheetSupports& supports, const SheetInputs& in)
{
    const SupportLoads& loads = supports.loads;
    const bool rated = std::isfinite(in.Wo.value) && in.Wo.value > 0.0;
    const bool deflections = loads.hasDeflections();
    const ForceUnit kiloNewtons = *forceUnitFor(u"kg");
    for (const SupportLoad& support : loads.supports) {
        supports.lines << SupportLine { support.number, printedValue(QuantityId::Lx, support.x),
            printedValue(QuantityId::Lx, support.y), printedValue(QuantityId::W, support.P),
            readingText(support.P * kiloNewtons.perKilogram, kiloNewtons.decimals),
            deflections ? printedValue(QuantityId::delta, support.delta) : u"—"_s,
            rated ? readingText(support.P / in.Wo.value, 2) : u"—"_s,
            support.P <= 0.0 || (rated && support.P > in.Wo.value) };
    }
    const auto kN
        = [](double load) { return withUnits(printedValue(QuantityId::W, load), load, u"kg"); };
    supports.extremes = u"最大支座荷载 Pmax = "_s + kN(loads.largestLoad.value) + u"（第 "_s
        + QString::number(loads.largestLoad.number) + u" 号），最小 Pmin = "_s
        + kN(loads.smallestLoad.value) + u"（第 "_s + QString::number(loads.smallestLoad.number)
        + u" 号）；"_s
        + (deflections ? u"最大支座变形 δi,max = "_s
                    + printedValue(QuantityId::delta, loads.largestDeflection.value)
                    + u" mm，倾斜（最大与最小变形之差）"_s
                    + printedValue(QuantityId::delta, loads.tilt) + u" mm"_s
                       : deflectionProblem(in, loads));
}

void describeEccentricity(SheetSupports& supports)
{
    const SupportLoads& loads = supports.loads;
    auto share = [](const std::optional<double>& part, const QString& of) {
        return part ? u"（"_s + of + u"的 "_s + readingText(*part * 100.0, 1) + u" %）"_s
                    : QString();
    };
    const SupportPoint shift = loads.shiftToRemoveEccentricity();
    supports.eccentricity = u"刚度中心 ("_s
        + printedValue(QuantityId::Lx, loads.centreOfStiffness.x) + u", "_s
        + printedValue(QuantityId::Lx, loads.centreOfStiffness.y) + u") mm，合成重心 ("_s
        + printedValue(QuantityId::Lx, loads.centreOfGravity.x) + u", "_s
        + printedValue(QuantityId::Lx, loads.centreOfGravity.y) + u") mm；偏心 ex = "_s
        + mm(loads.ex) + share(loads.exShare, u"支座纵向范围"_s) + u"，ey = "_s + mm(loads.ey)
        + share(loads.eyShare, u"支座横向范围"_s) + u"；全部支座整体移动 x "_s
        + printedValue(QuantityId::Lx, shift.x) + u" mm、y "_s
        + printedValue(QuantityId::Lx, shift.y) + u" mm，可使刚度中心位于重心之下"_s;
}

} // namespace

std::optional<double> SheetSupports::heaviestLoad() const
{
    if (loads.status != SupportLoadStatus::Valid)
        return std::nullopt;
    return loads.largestLoad.value;
}

std::optional<double> SheetSupports::deepestDeflection() const
{
    if (loads.status != SupportLoadStatus::Valid || !loads.hasDeflections())
        return std::nullopt;
    return loads.largestDeflection.value;
}

ParsedPoints parseSupportPoints(const QString& text)
{
    ParsedPoints parsed;
    static const QRegularExpression betweenPoints(u"[;；]"_s);
    static const QRegularExpression betweenCoordinates(u"[,，]"_s);
    const QStringList pairs = text.split(betweenPoints, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QStringList coordinates = pairs[i].split(betweenCoordinates);
        const double x = coordinates.size() == 2 ? textToNumber(coordinates[0]) : std::nan("");
        const double y = coordinates.size() == 2 ? textToNumber(coordinates[1]) : std::nan("");
        if (!std::isfinite(x) || !std::isfinite(y)) {
            parsed.problem = u"支座坐标第 "_s + QString::number(i + 1) + u" 点“"_s
                + pairs[i].trimmed() + u"”不是 x,y 两个数"_s;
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
    if (!hasSupportLayout(in))
        return std::nullopt;
    SheetSupports supports;
    supports.assumption
        = u"按刚性惯性地台、各弹簧刚度相同、仅计竖向荷载求各支座荷载；传递率仍按竖向单"
          u"自由度计算，偏心荷载引起的摇摆振动未计入。"_s;

    // One rule for every door: the rectangle needs Lx and Ly, a list of points replaces them,
    // and either needs the pump set's centre of gravity; the base's defaults to the origin.
    using enum QuantityId;
    const bool custom = !isBlank(in.supportPoints);
    QStringList missing;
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
        if (supports.points.problem == LayoutProblem::CountMismatch) {
            supports.problem = u"支座坐标有 "_s + QString::number(parsed.points.size())
                + u" 点，而弹簧数量 N = "_s + numberToText(in.N.value);
            return supports;
        }
    } else {
        supports.points = rectangularLayout(in.N.value, in.Lx.value, in.Ly.value);
    }
    const CentreOfGravity centre = combinedCentreOfGravity(
        { in.W1.value, in.x1.value, in.y1.value }, { in.W2.value, orZero(in.x2), orZero(in.y2) });
    if (worded)
        supports.layout << layoutText(in, custom, listed) << centreText(in, centre);
    if (supports.points.problem != LayoutProblem::None) {
        supports.problem = QString::fromUtf8(layoutProblemText(supports.points.problem))
            + u"（N = "_s + numberToText(in.N.value) + u"）"_s;
        return supports;
    }

    supports.loads
        = supportLoads(supports.points.points, results.W0, centre.x, centre.y, in.K.value);
    if (worded && supports.loads.hasCentres())
        describeEccentricity(supports);
    if (!supports.loads.hasLoads()) {
        supports.problem = QString::fromUtf8(supportLoadStatusText(supports.loads.status));
        return supports;
    }
    if (worded)
        describeLoads(supports, in);
    return supports;
}
