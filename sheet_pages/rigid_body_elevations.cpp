/*
 * Draws two elevations, one above the other at one common scale, with a legend beneath.
 * paintRigidBodyElevations describes each direction as a View from the same body, inertia and
 * springs, derives one scale that suits both, and gives each view an origin of its own. paintView
 * then paints from back to front: floor, springs, base, pump set, bearing plane, G and title.
 * Model lengths are in mm with z up, and ElevationScale::toPage turns them into page points with y
 * down, which is what the small paint helpers take. The scales used go back to the caller.
 */
#include "sheet_pages/rigid_body_elevations.h"

#include "model/quantities.h"

#include <QList>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A spring drawn where H is not known, mm: about an isolator's loaded height.
constexpr double nominalSpringHeight = 120.0;
// An isolator's width as drawn, mm, about a housing's; never narrower than a few points.
constexpr double springWidth = 110.0;
constexpr double leastSpringWidth = 5.0;
// This and the two heights below are in points, unlike the spring's nominal sizes in mm, so they
// stay the same on paper whatever the scale.
constexpr double gravityMarkRadius = 4.0;
constexpr double titleHeight = 11.0;
constexpr double legendHeight = 14.0;

const QColor baseFill { 0xd9, 0xdc, 0xe1 };
const QColor pumpFill { 0xdc, 0xe8, 0xf7 };

// What one elevation shows, along its horizontal coordinate (x or y) and z, in mm.
struct View {
    QString title;
    double pump; // the pump set's centre along the view, and its side along it
    double pumpSide;
    double base;
    double baseSide;
    double gravity; // G along the view
    QList<double> springs; // the springs along the view, each place once
};

// A range that include() can only widen. It must start from a real stretch of the drawing:
// starting at 0 to 0 would pull the origin into every view.
struct Extent {
    double from, to;
    void include(double value)
    {
        from = std::min(from, value);
        to = std::max(to, value);
    }
    double size() const { return to - from; }
};

// The springs' places along a view, each once: springs one behind the other are drawn as one.
QList<double> placesAlong(const std::vector<SupportPoint>& springs, bool alongX)
{
    QList<double> places;
    for (const SupportPoint& spring : springs)
        places << (alongX ? spring.x : spring.y);
    // std::unique drops only equal neighbours, so the sort has to come first: 500, -500, 500
    // becomes -500, 500. Equality is exact, so places that differ by a rounding error stay apart.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// Springs count by their centres, not their drawn width. A pump set 600 wide about 100 gives -200
// to 400, and a base 1000 wide about 0 widens that to -500 to 500.
Extent acrossExtent(const View& view)
{
    Extent extent { view.pump - view.pumpSide / 2, view.pump + view.pumpSide / 2 };
    extent.include(view.base - view.baseSide / 2);
    extent.include(view.base + view.baseSide / 2);
    for (const double place : view.springs)
        extent.include(place);
    return extent;
}

// A block from its centre and sides, on the page.
QRectF blockOnPage(const ElevationScale& scale, double across, double side, double z, double height)
{
    const QPointF topLeft = scale.toPage(across - side / 2, z + height / 2);
    const QPointF bottomRight = scale.toPage(across + side / 2, z - height / 2);
    return QRectF(topLeft, bottomRight).normalized();
}

// A spring from the bearing plane down to the floor: end plates and a coil between them.
void paintSpring(PageCanvas& canvas, QPointF top, double height, double width)
{
    // Capped at a sixth of the height, so that on a very short spring the two plates leave two
    // thirds for the coil.
    const double plate = std::min(1.2, height / 6);
    canvas.fill(QRectF(top.x() - width / 2, top.y(), width, plate), palette::muted);
    canvas.fill(
        QRectF(top.x() - width / 2, top.y() + height - plate, width, plate), palette::muted);
    constexpr int turns = 4;
    const double coilTop = top.y() + plate;
    // A turn is two strokes, so eight strokes share the height between the plates: 25.6 points
    // less two plates of 1.2 gives 2.9 each.
    const double step = (height - 2 * plate) / (2 * turns);
    double x = top.x() - width / 2 + 0.8;
    double y = coilTop;
    for (int i = 0; i < 2 * turns; ++i) {
        const double nextX = i % 2 == 0 ? top.x() + width / 2 - 0.8 : top.x() - width / 2 + 0.8;
        canvas.line(x, y, nextX, y + step, palette::curve, 0.7);
        x = nextX;
        y += step;
    }
}

// The centre of gravity's sign, as on the plan: a circle with two opposite quarters filled.
void paintGravityMark(PageCanvas& canvas, QPointF at)
{
    QPainter& painter = canvas.painter();
    // The painter is used directly here, so position and radius are converted from points by hand.
    const QPointF centre = canvas.at(at.x(), at.y());
    const double r = gravityMarkRadius * canvas.unit();
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    painter.save();
    painter.setPen(QPen(palette::operatingPoint, 0.8 * canvas.unit()));
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::operatingPoint);
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock: these fill
    // the upper right and lower left quarters.
    painter.drawPie(box, 0 * 16, 90 * 16);
    painter.drawPie(box, 180 * 16, 90 * 16);
    painter.restore();
}

// The floor under the springs: a line with short hatching beneath it.
void paintFloor(PageCanvas& canvas, double from, double to, double y)
{
    canvas.line(from, y, to, y, palette::ink, 0.8);
    for (double x = from + 2.0; x < to; x += 4.0)
        canvas.line(x, y, x - 2.5, y + 2.5, palette::rule, 0.4);
}

void paintDashed(PageCanvas& canvas, double from, double to, double y)
{
    // Dashes of 3 points with gaps of 2, the last cut at the end: 0 to 11 gives 0–3, 5–8 and
    // 10–11.
    for (double x = from; x < to; x += 5.0)
        canvas.line(x, y, std::min(x + 3.0, to), y, palette::rule, 0.5);
}

void paintView(PageCanvas& canvas, const View& view, const ElevationScale& scale,
    const SheetModes& modes, double springHeight, const QRectF& room)
{
    const RigidBodyInputs& body = modes.body;
    const Extent across = acrossExtent(view);
    const double from = scale.toPage(across.from, 0).x() - 6.0;
    const double to = scale.toPage(across.to, 0).x() + 6.0;
    const double floor = scale.toPage(0, -springHeight).y();
    paintFloor(canvas, from, to, floor);
    const double width = std::max(leastSpringWidth, springWidth * scale.pointsPerMm);
    for (const double place : view.springs)
        paintSpring(canvas, scale.toPage(place, 0), floor - scale.toPage(0, 0).y(), width);

    const QRectF base = blockOnPage(scale, view.base, view.baseSide, body.z2, body.Bt);
    canvas.fill(base, baseFill);
    canvas.frame(base, palette::ink, 0.7);
    const QRectF pump = blockOnPage(scale, view.pump, view.pumpSide, body.z1, body.az);
    canvas.fill(pump, pumpFill);
    canvas.frame(pump, palette::curve, 0.7);
    // The bearing plane, z = 0, dashed over the blocks.
    paintDashed(canvas, from, to, scale.toPage(0, 0).y());

    // Read without a check: paintRigidBodyElevations has returned before this when no modes were
    // found.
    const RigidBodyInertia& inertia = *modes.modes.inertia;
    const QPointF gravity = scale.toPage(view.gravity, inertia.zg);
    paintGravityMark(canvas, gravity);
    canvas.setText(TextSize::Small, true, palette::operatingPoint);
    canvas.text(gravity.x() + gravityMarkRadius + 1.5, gravity.y() - 1.5, u"G"_s);

    canvas.setText(TextSize::Small, true, palette::muted);
    canvas.text(room.left(), room.top() + titleHeight - 3.0, view.title);
}

} // namespace

ElevationScales paintRigidBodyElevations(
    PageCanvas& canvas, const SheetModes& modes, const QRectF& area)
{
    // Must precede the reading of the inertia below. The scales returned here have pointsPerMm 0,
    // by which a caller can tell that nothing was drawn.
    if (!modes.found())
        return {};
    const RigidBodyInputs& body = modes.body;
    const RigidBodyInertia& inertia = *modes.modes.inertia;
    // An infinite height would pass the second test alone and bring the scale to zero.
    const bool measured = std::isfinite(modes.springHeight) && modes.springHeight > 0.0;
    const double springHeight = measured ? modes.springHeight : nominalSpringHeight;
    const View side { u"侧视（x–z）"_s, body.x1, body.ax, body.x2, body.Bx, inertia.xg,
        placesAlong(modes.springs, true) };
    const View end { u"端视（y–z）"_s, body.y1, body.ay, body.y2, body.By, inertia.yg,
        placesAlong(modes.springs, false) };

    // From floor to bearing plane, then widened by the blocks: springs of 100 and a pump set 800
    // high centred at 700 give -100 to 1100.
    Extent height { -springHeight, 0.0 };
    height.include(body.z1 + body.az / 2);
    height.include(body.z2 + body.Bt / 2);
    height.include(body.z2 - body.Bt / 2);
    const double viewHeight = (area.height() - legendHeight) / 2 - titleHeight - 4.0;
    // Floor and bearing plane run 6 points past the view at each end, which takes 12 of these 14.
    const double roomWidth = area.width() - 14.0;
    const double widest = std::max(acrossExtent(side).size(), acrossExtent(end).size());
    // The tighter direction decides: 2000 mm across 500 points allows 0.25, but 1200 mm in 180
    // points allows 0.15, so 0.15 serves both views.
    const double pointsPerMm = std::min(roomWidth / widest, viewHeight / height.size());

    ElevationScales scales;
    auto place = [&](const View& view, double roomTop) {
        const Extent across = acrossExtent(view);
        const double middle = (across.from + across.to) / 2;
        // Puts the middle of the view, not its zero, at the centre of the area: for -500 to 1500
        // at 0.1 the origin falls 50 points left of it.
        const QPointF origin(area.center().x() - middle * pointsPerMm,
            roomTop + titleHeight + 2.0 + height.to * pointsPerMm);
        return ElevationScale { origin, pointsPerMm };
    };
    const double sideTop = area.top();
    const double endTop = area.top() + titleHeight + viewHeight + 6.0;
    scales.side = place(side, sideTop);
    scales.end = place(end, endTop);
    paintView(canvas, side, scales.side, modes, springHeight,
        QRectF(area.left(), sideTop, area.width(), titleHeight + viewHeight));
    paintView(canvas, end, scales.end, modes, springHeight,
        QRectF(area.left(), endTop, area.width(), titleHeight + viewHeight));

    canvas.setText(TextSize::Small, false, palette::muted);
    const QString legend = u"虚线为弹簧顶面 z = 0；G 为合成重心"_s
        + (measured ? u"；弹簧按 H − δ 绘制"_s : u"；弹簧高度示意"_s);
    canvas.fittedText(QRectF(area.left(), area.bottom() - legendHeight, area.width(), legendHeight),
        Qt::AlignLeft | Qt::AlignVCenter, legend);
    return scales;
}
