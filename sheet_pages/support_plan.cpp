#include "sheet_pages/support_plan.h"

#include "model/numbers.h"
#include "sheet/calculation_sheet.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double supportRadius = 5.5; // big enough for a two-digit number
constexpr double crowdedRadius = 1.6; // a support's dot where numbered circles would overlap
constexpr double centreMarkRadius = 4.5;
constexpr double axisOverhang = 16.0; // how far the axes run past the plan, arrow included
constexpr double dimensionOffset = 26.0; // from the rectangle's side to its dimension line
constexpr double labelGap = 2.0;

// The height of a line of text in the current text settings, ascent and descent, in points.
double textHeight(PageCanvas& canvas)
{
    return canvas.lineHeight();
}

// Draws text into its box (from textHeight and canvas.width) on a white ground that interrupts
// the lines beneath it.
void paintLabel(PageCanvas& canvas, const QRectF& box, const QString& text)
{
    canvas.fill(box.adjusted(-0.5, 0, 0.5, 0), QColor(255, 255, 255, 235));
    canvas.textIn(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

// Where the labels go: each at the first of its candidate places that, moved inside the area,
// covers no label, mark or text placed before it; at the first candidate when every one does, or
// nowhere for a label that may be left out.
class LabelPlaces {
public:
    explicit LabelPlaces(const QRectF& area)
        : area_(area)
    {
    }
    void occupy(const QRectF& box) { taken_ << box; }
    QRectF place(const QList<QRectF>& candidates)
    {
        if (const std::optional<QRectF> box = placeFree(candidates))
            return *box;
        const QRectF chosen = inside(candidates.front());
        taken_ << chosen;
        return chosen;
    }
    // The first candidate that covers nothing placed before, taken; none when every one does.
    std::optional<QRectF> placeFree(const QList<QRectF>& candidates)
    {
        for (const QRectF& candidate : candidates) {
            const QRectF box = inside(candidate);
            const bool free = std::none_of(taken_.begin(), taken_.end(),
                [&](const QRectF& taken) { return taken.intersects(box.adjusted(-1, -1, 1, 1)); });
            if (free) {
                taken_ << box;
                return box;
            }
        }
        return std::nullopt;
    }

private:
    QRectF inside(QRectF box) const
    {
        box.moveLeft(std::clamp(
            box.left(), area_.left(), std::max(area_.left(), area_.right() - box.width())));
        box.moveTop(std::clamp(
            box.top(), area_.top(), std::max(area_.top(), area_.bottom() - box.height())));
        return box;
    }

    QRectF area_;
    QList<QRectF> taken_;
};

// A box of `size` just off the square around a mark of `radius` at `centre`, on the side or at the
// corner that the direction (on the page) points to.
QRectF besideMark(QPointF centre, double radius, QPointF direction, QSizeF size)
{
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF unit = length > 0 ? direction / length : QPointF(0, -1);
    const double sx = std::round(unit.x());
    const double sy = std::round(unit.y());
    const QPointF middle = centre
        + QPointF(sx * (radius + labelGap + size.width() / 2),
            sy * (radius + labelGap + size.height() / 2));
    return { middle.x() - size.width() / 2, middle.y() - size.height() / 2, size.width(),
        size.height() };
}

// The eight directions around a mark, beginning with the one nearest `preferred`.
QList<QPointF> directionsFrom(QPointF preferred)
{
    QList<QPointF> directions;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        directions << QPointF(std::cos(angle), std::sin(angle));
    }
    const double length = std::hypot(preferred.x(), preferred.y());
    const QPointF want = length > 0 ? preferred / length : QPointF(0, -1);
    std::stable_sort(directions.begin(), directions.end(), [&](QPointF a, QPointF b) {
        return QPointF::dotProduct(a, want) > QPointF::dotProduct(b, want);
    });
    return directions;
}

// A side of the rectangle as the plan marks it: "Lx = 1200 mm".
QString dimensionText(QuantityId side, double length)
{
    const Quantity& dimension = quantity(side);
    return dimension.sheetSymbol.toString() + u" = "_s + numberToText(length) + u' '
        + dimension.unit.toString();
}

QString loadText(const SupportLoad& support)
{
    return printedWithUnit(QuantityId::W, support.P);
}

// The convex hull of the supports, counter-clockwise in the plan (Andrew's monotone chain); two
// points when they lie on a line.
QList<SupportPoint> outlineOf(const std::vector<SupportLoad>& supports)
{
    QList<SupportPoint> points;
    for (const SupportLoad& s : supports)
        points << SupportPoint { s.x, s.y };
    std::sort(points.begin(), points.end(), [](const SupportPoint& a, const SupportPoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto turn = [](const SupportPoint& o, const SupportPoint& a, const SupportPoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    QList<SupportPoint> hull;
    for (int pass = 0; pass < 2; ++pass) {
        const qsizetype start = hull.size();
        for (const SupportPoint& p : std::as_const(points)) {
            while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0)
                hull.removeLast();
            hull << p;
        }
        hull.removeLast();
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

void paintArrow(PageCanvas& canvas, QPointF from, QPointF tip, const QColor& colour)
{
    canvas.line(from.x(), from.y(), tip.x(), tip.y(), colour, 0.5);
    const QPointF along = (tip - from) / std::hypot(tip.x() - from.x(), tip.y() - from.y());
    const QPointF across(-along.y(), along.x());
    const QPointF back = tip - along * 5.0;
    QPainterPath head;
    head.moveTo(canvas.at(tip.x(), tip.y()));
    for (const QPointF corner : { back + across * 1.8, back - across * 1.8 })
        head.lineTo(canvas.at(corner.x(), corner.y()));
    head.closeSubpath();
    canvas.painter().fillPath(head, colour);
}

// A dimension line from a to b (in points) with short extension lines back towards the drawing
// (`back`, a unit vector across the line) and ticks at its ends. Its value stands in the middle
// of the line, turned to read along it, or beyond the line when the line is too short for it.
// Returns the value's box, turned as drawn.
QRectF paintDimension(
    PageCanvas& canvas, QPointF a, QPointF b, QPointF back, const QString& text, bool beyond)
{
    const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    for (const QPointF end : { a, b }) {
        const QPointF near = end + back * 7.0;
        const QPointF far = end - back * 3.0;
        canvas.line(near.x(), near.y(), far.x(), far.y(), palette::muted, 0.4);
        const QPointF tick = (along + back) * 2.0; // an architect's tick, at 45° to the line
        canvas.line(end.x() - tick.x(), end.y() - tick.y(), end.x() + tick.x(), end.y() + tick.y(),
            palette::ink, 0.7);
    }
    canvas.line(a.x(), a.y(), b.x(), b.y(), palette::muted, 0.4);

    canvas.setText(TextSize::Small, false, palette::ink);
    const double width = canvas.width(text);
    const double height = textHeight(canvas);
    const QPointF middle = (a + b) / 2 - (beyond ? back * (height / 2 + 1.5) : QPointF());
    const bool vertical = a.x() == b.x();
    QPainter& painter = canvas.painter();
    painter.save();
    painter.translate(canvas.at(middle.x(), middle.y()));
    if (vertical)
        painter.rotate(-90.0); // read from below, as on a drawing
    paintLabel(canvas, QRectF(-width / 2, -height / 2, width, height), text);
    painter.restore();
    return vertical ? QRectF(middle.x() - height / 2, middle.y() - width / 2, height, width)
                    : QRectF(middle.x() - width / 2, middle.y() - height / 2, width, height);
}

// The centre of gravity's sign: a circle with two opposite quarters filled.
void paintGravityMark(PageCanvas& canvas, QPointF at)
{
    QPainter& painter = canvas.painter();
    const QPointF centre = canvas.at(at.x(), at.y());
    const double r = centreMarkRadius * canvas.unit();
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    painter.setPen(QPen(palette::operatingPoint, 0.9 * canvas.unit()));
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::operatingPoint);
    painter.drawPie(box, 0 * 16, 90 * 16);
    painter.drawPie(box, 180 * 16, 90 * 16);
}

// The centre of stiffness's sign: a diamond with a cross in it.
void paintStiffnessMark(PageCanvas& canvas, QPointF at)
{
    const double r = centreMarkRadius + 0.5;
    QPolygonF diamond;
    for (const QPointF corner : { QPointF(r, 0), QPointF(0, r), QPointF(-r, 0), QPointF(0, -r) })
        diamond << canvas.at(at.x() + corner.x(), at.y() + corner.y());
    QPainter& painter = canvas.painter();
    painter.setPen(QPen(palette::lowestSpeedPoint, 0.9 * canvas.unit()));
    painter.setBrush(Qt::white);
    painter.drawPolygon(diamond);
    canvas.line(at.x() - r, at.y(), at.x() + r, at.y(), palette::lowestSpeedPoint, 0.6);
    canvas.line(at.x(), at.y() - r, at.x(), at.y() + r, palette::lowestSpeedPoint, 0.6);
}

QRectF markBox(QPointF centre, double radius)
{
    return { centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius };
}

void paintReason(PageCanvas& canvas, const QRectF& area, const QString& reason)
{
    canvas.setText(TextSize::Body, false, palette::cannotCheck);
    canvas.textIn(area.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, reason);
}

struct Extent {
    double minX, maxX, minY, maxY;
    void include(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// One scale for x and y that fits the extent into `room`, centred in it.
SupportPlanScale fit(const Extent& extent, const QRectF& room)
{
    double scale = 1.0; // a plan of one point has any scale
    if (extent.width() > 0 && extent.height() > 0)
        scale = std::min(room.width() / extent.width(), room.height() / extent.height());
    else if (extent.width() > 0)
        scale = room.width() / extent.width();
    else if (extent.height() > 0)
        scale = room.height() / extent.height();
    const QPointF middle((extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2);
    return { room.center() - QPointF(middle.x() * scale, -middle.y() * scale), scale };
}

struct Margins {
    double left, top, right, bottom;
};

// Where the plan goes in its area: the extent it shows, the room left around it for the labels,
// the axes and the dimension lines, and the one scale that fits it there.
struct PlanFrame {
    Extent extent;
    bool originShown; // the axes go through the origin, near enough to the supports
    SupportPlanScale scale;
    QString note; // the loads' status where they are not valid, across the top
    double noteHeight;
    double lineHeight;
    double upOverhang; // how far the y axis runs above the plan
    QString lxText, lyText;
    bool lxBeyond = false, lyBeyond = false; // a side too short for its value has it beyond
    bool withLoads, withCentres;

    QPointF onPage(double x, double y) const { return scale.toPage(x, y); }
};

PlanFrame frameOf(
    PageCanvas& canvas, const SupportLayout& layout, const SupportLoads& loads, const QRectF& area)
{
    PlanFrame frame;
    frame.withLoads = loads.hasLoads();
    frame.withCentres = loads.hasCentres();
    Extent& extent = frame.extent;
    extent = { loads.supports[0].x, loads.supports[0].x, loads.supports[0].y, loads.supports[0].y };
    for (const SupportLoad& s : loads.supports)
        extent.include(s.x, s.y);
    if (frame.withCentres) {
        extent.include(loads.centreOfGravity.x, loads.centreOfGravity.y);
        extent.include(loads.centreOfStiffness.x, loads.centreOfStiffness.y);
    }
    // The axes go through the origin where it is near the supports; an origin far away would
    // shrink the plan to a corner, so then only the axes' directions are shown.
    const double reach = std::max(extent.width(), extent.height()) / 2;
    frame.originShown = extent.minX - reach <= 0 && 0 <= extent.maxX + reach
        && extent.minY - reach <= 0 && 0 <= extent.maxY + reach;
    if (frame.originShown)
        extent.include(0, 0);

    // Room around the plan: the loads stand above and below their supports and stick out by half
    // their width; the axes' arrows run out to the right and to the top, past the loads; the
    // dimension lines lie below and to the left.
    frame.note
        = loads.status == SupportLoadStatus::Valid ? QString() : loadStatusWording(loads.status);
    canvas.setText(TextSize::Small, true);
    frame.noteHeight
        = frame.note.isEmpty() ? 0.0 : canvas.wrappedHeight(area.width(), frame.note) + 4.0;
    canvas.setText(TextSize::Small);
    const double lineHeight = textHeight(canvas);
    frame.lineHeight = lineHeight;
    double halfLabel = 0.0;
    if (frame.withLoads)
        for (const SupportLoad& s : loads.supports)
            halfLabel = std::max(halfLabel, canvas.width(loadText(s)) / 2 + labelGap);
    const double labelRoom = supportRadius + labelGap + lineHeight + 1.0;
    frame.upOverhang = frame.withLoads ? labelRoom + 10.0 : axisOverhang;
    frame.lxText = dimensionText(QuantityId::Lx, layout.Lx);
    frame.lyText = dimensionText(QuantityId::Ly, layout.Ly);
    const double dimensionRoom = dimensionOffset + lineHeight / 2 + 2.0;
    Margins margins { std::max(halfLabel, layout.rectangular ? dimensionRoom : 8.0),
        frame.noteHeight + std::max(labelRoom, frame.originShown ? frame.upOverhang + 2.0 : 0.0),
        std::max(halfLabel, frame.originShown ? axisOverhang + 6.0 : 8.0),
        std::max(labelRoom,
            layout.rectangular      ? dimensionRoom
                : frame.originShown ? 10.0
                                    : 26.0) };
    auto roomOf
        = [&](const Margins& m) { return area.adjusted(m.left, m.top, -m.right, -m.bottom); };
    frame.scale = fit(extent, roomOf(margins));
    if (layout.rectangular) {
        frame.lxBeyond = layout.Lx * frame.scale.pointsPerMm < canvas.width(frame.lxText) + 12.0;
        frame.lyBeyond = layout.Ly * frame.scale.pointsPerMm < canvas.width(frame.lyText) + 12.0;
        margins.bottom += frame.lxBeyond ? lineHeight / 2 + 2.0 : 0.0;
        margins.left += frame.lyBeyond ? lineHeight / 2 + 2.0 : 0.0;
        if (frame.lxBeyond || frame.lyBeyond)
            frame.scale = fit(extent, roomOf(margins));
    }
    return frame;
}

// The outline: the rectangle through the supports, or the outline around custom points.
void paintOutline(PageCanvas& canvas, const SupportLayout& layout, const SupportLoads& loads,
    const PlanFrame& frame)
{
    auto device = [&](double x, double y) {
        const QPointF point = frame.onPage(x, y);
        return canvas.at(point.x(), point.y());
    };
    QPolygonF outline;
    if (layout.rectangular) {
        const double x = layout.Lx / 2, y = layout.Ly / 2;
        outline << device(-x, -y) << device(x, -y) << device(x, y) << device(-x, y);
    } else {
        for (const SupportPoint& p : outlineOf(loads.supports))
            outline << device(p.x, p.y);
    }
    QPainter& painter = canvas.painter();
    painter.setPen(
        QPen(palette::ink, 0.8 * canvas.unit(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    if (outline.size() >= 3)
        painter.drawPolygon(outline);
    else if (outline.size() == 2)
        painter.drawLine(outline[0], outline[1]);
}

// The axes: through the origin, from just before the plan to an arrow past it; or, with the
// origin far off, their directions in the lower left corner. Then their letters.
void paintAxes(PageCanvas& canvas, const PlanFrame& frame, const QRectF& area, LabelPlaces& places)
{
    const QPointF lowLeft = frame.onPage(frame.extent.minX, frame.extent.minY);
    const QPointF highRight = frame.onPage(frame.extent.maxX, frame.extent.maxY);
    QPointF xTip, yTip;
    if (frame.originShown) {
        const QPointF origin = frame.onPage(0, 0);
        xTip = QPointF(highRight.x() + axisOverhang, origin.y());
        yTip = QPointF(origin.x(), highRight.y() - frame.upOverhang);
        paintArrow(canvas, QPointF(lowLeft.x() - 8.0, origin.y()), xTip, palette::muted);
        paintArrow(canvas, QPointF(origin.x(), lowLeft.y() + 8.0), yTip, palette::muted);
    } else {
        const QPointF corner(area.left() + 3.0, area.bottom() - 6.0);
        xTip = corner + QPointF(18.0, 0);
        yTip = corner - QPointF(0, 18.0);
        paintArrow(canvas, corner, xTip, palette::muted);
        paintArrow(canvas, corner, yTip, palette::muted);
        canvas.setText(TextSize::Small, false, palette::muted);
        const QString away = u"坐标原点在图外"_s;
        const QRectF box(xTip.x() + 8.0, corner.y() - frame.lineHeight + 1.0, canvas.width(away),
            frame.lineHeight);
        paintLabel(canvas, box, away);
        places.occupy(box);
        places.occupy(QRectF(corner - QPointF(2, 20), QSizeF(22, 22)));
    }
    canvas.setText(TextSize::Small, true, palette::muted);
    const QSizeF letter(canvas.width(u"x"_s), frame.lineHeight);
    const QRectF xBox = places.place({ besideMark(xTip - QPointF(2, 0), 0, { 0, 1 }, letter) });
    paintLabel(canvas, xBox, u"x"_s);
    const QRectF yBox = places.place({ besideMark(yTip + QPointF(0, 2), 0, { 1, 0 }, letter) });
    paintLabel(canvas, yBox, u"y"_s);
}

void paintDimensions(
    PageCanvas& canvas, const SupportLayout& layout, const PlanFrame& frame, LabelPlaces& places)
{
    const QPointF lowerLeft = frame.onPage(-layout.Lx / 2, -layout.Ly / 2);
    const QPointF lowerRight = frame.onPage(layout.Lx / 2, -layout.Ly / 2);
    const QPointF upperLeft = frame.onPage(-layout.Lx / 2, layout.Ly / 2);
    places.occupy(paintDimension(canvas, lowerLeft + QPointF(0, dimensionOffset),
        lowerRight + QPointF(0, dimensionOffset), QPointF(0, -1), frame.lxText, frame.lxBeyond));
    places.occupy(paintDimension(canvas, lowerLeft - QPointF(dimensionOffset, 0),
        upperLeft - QPointF(dimensionOffset, 0), QPointF(1, 0), frame.lyText, frame.lyBeyond));
}

// Whether two supports stand closer on the page than their numbered circles are wide.
bool crowded(const SupportLoads& loads, const PlanFrame& frame)
{
    constexpr double least = 2 * supportRadius + labelGap;
    for (std::size_t i = 0; i < loads.supports.size(); ++i) {
        const QPointF a = frame.onPage(loads.supports[i].x, loads.supports[i].y);
        for (std::size_t j = i + 1; j < loads.supports.size(); ++j) {
            const QPointF b = frame.onPage(loads.supports[j].x, loads.supports[j].y);
            if (std::abs(a.x() - b.x()) < least && std::abs(a.y() - b.y()) < least
                && std::hypot(a.x() - b.x(), a.y() - b.y()) < least)
                return true;
        }
    }
    return false;
}

// The supports, numbered, or as dots where they stand too close for their numbers; those without
// a positive load, or under a base that tips, in red.
void paintSupports(PageCanvas& canvas, const SupportLoads& loads, const PlanFrame& frame,
    LabelPlaces& places, bool numbered)
{
    QPainter& painter = canvas.painter();
    for (const SupportLoad& s : loads.supports) {
        const QPointF centre = frame.onPage(s.x, s.y);
        const bool fails
            = (frame.withLoads && s.P <= 0.0) || loads.status == SupportLoadStatus::Unstable;
        const QColor colour = fails ? palette::fails : palette::curve;
        if (!numbered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(canvas.at(centre.x(), centre.y()), crowdedRadius * canvas.unit(),
                crowdedRadius * canvas.unit());
            continue;
        }
        painter.setPen(QPen(colour, 1.0 * canvas.unit()));
        painter.setBrush(Qt::white);
        painter.drawEllipse(canvas.at(centre.x(), centre.y()), supportRadius * canvas.unit(),
            supportRadius * canvas.unit());
        canvas.setText(TextSize::Small, false, palette::ink);
        canvas.textIn(markBox(centre, supportRadius), Qt::AlignCenter | Qt::TextSingleLine,
            QString::number(s.number));
        places.occupy(markBox(centre, supportRadius));
    }
}

// Each load beside its support: a rectangle's above or below it, away from the other side, and
// if that is taken, shifted along the side or one line further out; a custom layout's away from
// its centre, or in the next direction round. Every load has a place free of the rest, or none is
// shown: the table beside the plan gives them all.
std::optional<QList<QRectF>> placeLoads(PageCanvas& canvas, const SupportLayout& layout,
    const SupportLoads& loads, const PlanFrame& frame, const LabelPlaces& placed)
{
    const QPointF lowLeft = frame.onPage(frame.extent.minX, frame.extent.minY);
    const QPointF highRight = frame.onPage(frame.extent.maxX, frame.extent.maxY);
    const QPointF middle = frame.withCentres
        ? frame.onPage(loads.centreOfStiffness.x, loads.centreOfStiffness.y)
        : (lowLeft + highRight) / 2;
    LabelPlaces places = placed;
    QList<QRectF> boxes;
    canvas.setText(TextSize::Small);
    for (const SupportLoad& s : loads.supports) {
        const QSizeF size(canvas.width(loadText(s)), frame.lineHeight);
        const QPointF centre = frame.onPage(s.x, s.y);
        QList<QRectF> candidates;
        if (layout.rectangular) {
            const double side = s.y < 0 ? 1.0 : -1.0; // down the page below the lower side
            const double outward = centre.x() < middle.x() ? -1.0 : 1.0;
            for (const double row : { 0.0, 1.0 })
                for (const double shift : { 0.0, outward, -outward }) {
                    QRectF box = besideMark(centre, supportRadius, { 0, side }, size);
                    box.translate(shift * (size.width() / 2 - 2.0), side * row * frame.lineHeight);
                    candidates << box;
                }
        } else {
            for (const QPointF direction : directionsFrom(centre - middle))
                candidates << besideMark(centre, supportRadius, direction, size);
        }
        const std::optional<QRectF> box = places.placeFree(candidates);
        if (!box)
            return std::nullopt;
        boxes << *box;
    }
    return boxes;
}

void paintLoads(PageCanvas& canvas, const SupportLoads& loads, const QList<QRectF>& boxes)
{
    for (std::size_t i = 0; i < loads.supports.size(); ++i) {
        const SupportLoad& s = loads.supports[i];
        canvas.setText(TextSize::Small, false, s.P <= 0.0 ? palette::fails : palette::ink);
        paintLabel(canvas, boxes[qsizetype(i)], loadText(s));
    }
}

// The centres' names, each on the side away from the other mark, so that neither reads as the
// other's however close the two; the centre of gravity's above and to the right, the centre of
// stiffness's below and to the left when the two coincide.
void paintCentreNames(
    PageCanvas& canvas, QPointF stiffness, QPointF gravity, double lineHeight, LabelPlaces& places)
{
    const QPointF apart = gravity - stiffness;
    const bool together = std::hypot(apart.x(), apart.y()) < 0.5;
    const std::array<std::pair<QString, QPointF>, 2> names { {
        { u"刚度中心"_s, together ? QPointF(-1, 1) : -apart },
        { u"重心"_s, together ? QPointF(1, -1) : apart },
    } };
    canvas.setText(TextSize::Small, true, palette::ink);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QPointF mark = i == 0 ? stiffness : gravity;
        const QSizeF size(canvas.width(names[i].first), lineHeight);
        QList<QRectF> candidates;
        for (const QPointF direction : directionsFrom(names[i].second))
            candidates << besideMark(mark, centreMarkRadius + 0.5, direction, size);
        paintLabel(canvas, places.place(candidates), names[i].first);
    }
}

void paintNote(
    PageCanvas& canvas, const SupportLoads& loads, const PlanFrame& frame, const QRectF& area)
{
    const bool fails = loads.status == SupportLoadStatus::LiftsOff
        || loads.status == SupportLoadStatus::Unstable;
    canvas.setText(TextSize::Small, true, fails ? palette::fails : palette::cannotCheck);
    canvas.textIn(QRectF(area.left(), area.top(), area.width(), frame.noteHeight),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, frame.note);
}

} // namespace

SupportPlanScale paintSupportPlan(
    PageCanvas& canvas, const SupportLayout& layout, const SupportLoads& loads, const QRectF& area)
{
    if (layout.problem != LayoutProblem::None) {
        paintReason(canvas, area, layoutProblemWording(layout.problem));
        return {};
    }
    const bool placeable = !loads.supports.empty()
        && std::all_of(loads.supports.begin(), loads.supports.end(),
            [](const SupportLoad& s) { return std::isfinite(s.x) && std::isfinite(s.y); });
    if (!placeable) {
        paintReason(canvas, area, loadStatusWording(loads.status));
        return {};
    }

    const PlanFrame frame = frameOf(canvas, layout, loads, area);
    LabelPlaces places(area);
    paintOutline(canvas, layout, loads, frame);
    paintAxes(canvas, frame, area, places);
    if (layout.rectangular)
        paintDimensions(canvas, layout, frame, places);
    const bool numbered = !crowded(loads, frame);
    paintSupports(canvas, loads, frame, places, numbered);
    QPointF stiffness, gravity;
    if (frame.withCentres) {
        stiffness = frame.onPage(loads.centreOfStiffness.x, loads.centreOfStiffness.y);
        gravity = frame.onPage(loads.centreOfGravity.x, loads.centreOfGravity.y);
        paintStiffnessMark(canvas, stiffness);
        paintGravityMark(canvas, gravity);
        places.occupy(markBox(stiffness, centreMarkRadius + 0.5));
        places.occupy(markBox(gravity, centreMarkRadius));
    }
    if (frame.withLoads && numbered) {
        if (const auto boxes = placeLoads(canvas, layout, loads, frame, places)) {
            paintLoads(canvas, loads, *boxes);
            for (const QRectF& box : *boxes)
                places.occupy(box);
        }
    }
    if (frame.withCentres)
        paintCentreNames(canvas, stiffness, gravity, frame.lineHeight, places);
    if (!frame.note.isEmpty())
        paintNote(canvas, loads, frame, area);
    return frame.scale;
}
