/*
 * Draws a transmissibility curve on logarithmic axes, with decade grid, shaded band, reference
 * lines and labelled marks. The axis ranges are settled first from the curve's own values, and one
 * mapping built from them places everything that follows, so grid, curve and marks agree. Painting
 * runs from back to front, each layer covering the one before. Positions are worked out in the
 * plot's own coordinates; where the painter is used directly they pass through the canvas's
 * conversion, and pen widths are scaled by its unit.
 */
#include "sheet_pages/curve_plot.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace {

// Maps λ and η onto the plot, both logarithmically.
class LogAxes {
public:
    LogAxes(const CurveAxes& axes, const QRectF& plot)
        : axes_(axes)
        , plot_(plot)
    {
    }
    double x(double lambda) const
    {
        // Equal ratios of λ take equal widths: on axes from 0.1 to 10, λ = 1 falls at log10(10) /
        // log10(100) = half the width. λ must be positive for the logarithm.
        return plot_.left()
            + plot_.width() * std::log10(lambda / axes_.lambdaFrom)
            / std::log10(axes_.lambdaTo / axes_.lambdaFrom);
    }
    double y(double eta) const
    {
        // Subtracted from the bottom because y grows downwards on the page, so a larger η lies
        // higher.
        return plot_.bottom()
            - plot_.height() * std::log10(eta / axes_.etaFrom)
            / std::log10(axes_.etaTo / axes_.etaFrom);
    }

private:
    CurveAxes axes_;
    QRectF plot_;
};

QString decadeText(double value)
{
    // Six significant digits hide the rounding error that repeated multiplication by ten leaves in
    // a decade, so 0.1 prints as "0.1" and 100000 in full.
    return QString::number(value, 'g', 6);
}

void paintGrid(PageCanvas& canvas, const CurveAxes& axes, const LogAxes& map, const QRectF& plot)
{
    canvas.setText(TextSize::Small, false, palette::muted);
    // The small margin keeps the last decade's line and label when repeated multiplication lands a
    // hair above the end of the axis.
    for (double decade = axes.lambdaFrom; decade <= axes.lambdaTo * 1.0001; decade *= 10.0) {
        // The bound matters at the last decade: with the axis ending at 10, step 2 would already
        // be 20, outside the plot.
        for (int step = 2; step <= 9 && decade * step < axes.lambdaTo; ++step)
            canvas.line(map.x(decade * step), plot.top(), map.x(decade * step), plot.bottom(),
                palette::faint, 0.3);
        canvas.line(map.x(decade), plot.top(), map.x(decade), plot.bottom(), palette::rule, 0.4);
        canvas.setText(TextSize::Small, false, palette::muted);
        const QString label = decadeText(decade);
        canvas.text(map.x(decade) - canvas.width(label) / 2, plot.bottom() + 9, label);
    }
    for (double decade = axes.etaFrom; decade <= axes.etaTo * 1.0001; decade *= 10.0) {
        for (int step = 2; step <= 9 && decade * step < axes.etaTo; ++step)
            canvas.line(plot.left(), map.y(decade * step), plot.right(), map.y(decade * step),
                palette::faint, 0.3);
        canvas.line(plot.left(), map.y(decade), plot.right(), map.y(decade), palette::rule, 0.4);
        canvas.setText(TextSize::Small, false, palette::muted);
        const QString label = decadeText(decade);
        canvas.text(plot.left() - canvas.width(label) - 3, map.y(decade) + 2.3, label);
    }
}

void paintLine(PageCanvas& canvas, const QList<CurvePoint>& points, const LogAxes& map)
{
    QPainterPath path;
    bool drawing = false;
    for (const CurvePoint& point : points) {
        // Points of no η (an undamped resonance is infinite) break the line rather than end it.
        if (!std::isfinite(point.eta) || point.eta <= 0.0) {
            // The next usable point then starts with moveTo, so no stroke bridges the gap.
            drawing = false;
            continue;
        }
        const QPointF at = canvas.at(map.x(point.lambda), map.y(point.eta));
        if (drawing)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
    }
    QPainter& painter = canvas.painter();
    painter.setPen(
        QPen(palette::curve, 1.1 * canvas.unit(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush, which would colour the area enclosed by the open
    // curve.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

enum class LabelSide { AboveRight, BelowLeft };

// A marked point with its label beside it, where the falling curve leaves room: the operating point
// is labelled above and to the right, the lowest-speed point (at a smaller λ and a larger η) below
// and to the left, so that neither label hides the curve or the other; a label that would leave
// the plot goes to the other side of its point.
void paintMark(PageCanvas& canvas, const CurvePoint& point, const LogAxes& map, const QRectF& plot,
    const QColor& colour, const QString& name, LabelSide side)
{
    const double x = map.x(point.lambda);
    const double y = map.y(point.eta);
    QPainter& painter = canvas.painter();
    painter.setPen(QPen(colour, 1.0 * canvas.unit()));
    // The preferred side also tells the marks apart: filled for the operating point, hollow for
    // the lowest speed.
    painter.setBrush(side == LabelSide::AboveRight ? QBrush(colour) : QBrush(Qt::white));
    painter.drawEllipse(canvas.at(x, y), 2.6 * canvas.unit(), 2.6 * canvas.unit());

    // The bold font has to be set before the label is measured, since the width decides its side
    // and its backing.
    canvas.setText(TextSize::Small, true, palette::ink);
    const QString label = name + u"  λ = "_s + printedValue(QuantityId::lambda, point.lambda)
        + u"，η = "_s + printedWithUnit(QuantityId::eta, point.eta);
    const double width = canvas.width(label);
    // A 5-point gap to the mark and a 2-point margin to the edge are kept. With the plot's left at
    // 0, x = 60 and a width of 80, the left label would start at -25, so it goes right and starts
    // at 65.
    const bool rightOfPoint = side == LabelSide::AboveRight ? x + 5 + width <= plot.right() - 2
                                                            : x - 5 - width < plot.left() + 2;
    const double labelLeft = rightOfPoint ? x + 5 : x - 5 - width;
    // Clamped so that a mark near the top or bottom still has its text inside the plot.
    const double baseline = std::clamp(
        side == LabelSide::AboveRight ? y - 4.0 : y + 10.0, plot.top() + 8.0, plot.bottom() - 3.0);
    canvas.fill(QRectF(labelLeft - 1, baseline - 6.5, width + 2, 8.5), QColor(255, 255, 255, 220));
    canvas.setText(TextSize::Small, true, palette::ink);
    canvas.text(labelLeft, baseline, label);
}

} // namespace

CurveAxes curveAxes(const TransmissibilityCurve& curve)
{
    // Starting from 1 and 1000 gives the axis at least three decades, and keeps the η = 100 line
    // on it even when the curve has no points.
    double lowest = 1.0;
    double highest = 1000.0;
    auto include = [&](double eta) {
        if (std::isfinite(eta) && eta > 0.0) {
            lowest = std::min(lowest, eta);
            highest = std::max(highest, eta);
        }
    };
    for (const CurvePoint& point : curve.points)
        include(point.eta);
    if (curve.operating)
        include(curve.operating->eta);
    if (curve.lowestSpeed)
        include(curve.lowestSpeed->eta);
    // Ends are widened to whole decades: a lowest η of 0.04 gives 0.01, a highest of 2500 gives
    // 10000. The limits of 0.001 and 100000 stop a sharp resonance from flattening the rest.
    const double from = std::pow(10.0, std::floor(std::log10(std::max(lowest, 1e-3))));
    const double to = std::pow(10.0, std::ceil(std::log10(std::min(highest, 1e5))));
    return { curve.lambdaFrom, curve.lambdaTo, from, to };
}

void paintCurve(PageCanvas& canvas, const TransmissibilityCurve& curve, const QRectF& plot)
{
    const CurveAxes axes = curveAxes(curve);
    const LogAxes map(axes, plot);
    canvas.fill(plot, Qt::white);
    const double root2 = std::numbers::sqrt2;
    canvas.fill(QRectF(QPointF(plot.left(), plot.top()), QPointF(map.x(root2), plot.bottom())),
        palette::amplifying);
    paintGrid(canvas, axes, map, plot);

    QPainter& painter = canvas.painter();
    // The clip cuts off curve parts beyond the limited η range; it must be lifted again before the
    // axis titles, which lie outside the plot.
    painter.save();
    painter.setClipRect(canvas.rect(plot));
    painter.setPen(QPen(palette::ink, 0.6 * canvas.unit(), Qt::DashLine));
    // This line and the next cross on the curve whatever the damping: at λ² = 2 the formula's
    // numerator and denominator are both 8·D² + 1, so η is 100.
    painter.drawLine(canvas.at(plot.left(), map.y(100.0)), canvas.at(plot.right(), map.y(100.0)));
    painter.drawLine(canvas.at(map.x(root2), plot.top()), canvas.at(map.x(root2), plot.bottom()));
    paintLine(canvas, curve.points, map);
    painter.restore();

    canvas.setText(TextSize::Small, false, palette::fails);
    canvas.text(plot.left() + 3, plot.top() + 8, QStringLiteral("放大区（λ < √2）"));
    canvas.setText(TextSize::Small, false, palette::ink);
    canvas.text(map.x(root2) + 2, plot.bottom() - 3, QStringLiteral("λ = √2"));
    const QString noIsolation = u"η = 100 "_s + quantity(QuantityId::eta).unit.toString();
    canvas.text(plot.right() - canvas.width(noIsolation) - 2, map.y(100.0) - 2, noIsolation);

    // Painted before the operating point, which therefore stays on top where the two overlap.
    if (curve.lowestSpeed)
        paintMark(canvas, *curve.lowestSpeed, map, plot, palette::lowestSpeedPoint,
            QStringLiteral("最低转速"), LabelSide::BelowLeft);
    if (curve.operating)
        paintMark(canvas, *curve.operating, map, plot, palette::operatingPoint,
            QStringLiteral("工作点"), LabelSide::AboveRight);
    // Drawn after the fills, grid and curve so that none of them covers the border.
    canvas.frame(plot, palette::ink, 0.6);

    canvas.setText(TextSize::Small, false, palette::ink);
    const QString xTitle = sheetNameAndSymbol(quantity(QuantityId::lambda));
    canvas.text(plot.center().x() - canvas.width(xTitle) / 2, plot.bottom() + 18, xTitle);
    const Quantity& eta = quantity(QuantityId::eta);
    canvas.text(plot.left() - 2, plot.top() - 4,
        sheetNameAndSymbol(eta) + u"（"_s + eta.unit.toString() + u"）"_s);
}
