/*
 * Paints the plan of a machine's supports through the real drawing code and checks the result from
 * outside, as pixels of an image and as words read back from a PDF. Layouts become loads through
 * `loadsOf`, and both go to `paintSupportPlan`, either on an image by way of `paintPlan` or on a
 * page by way of `writePlanPdf`. The image tests trust the returned scale to say where a mark
 * should be, then look for its colour there. The PDF tests need `pdftotext` and are skipped
 * elsewhere than on Linux. Positions are in page points until `inPixels` turns them into image
 * pixels.
 */
#include "sheet_pages/page_canvas.h"
#include "sheet_pages/sheet_font.h"
#include "sheet_pages/support_plan.h"
#include "supports/support_layout.h"
#include "supports/support_loads.h"
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

// Both types travel through `QVariant` as columns of test data, which needs them declared as
// metatypes at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SupportLayout)
Q_DECLARE_METATYPE(SupportPoint)

namespace {

// A point is 1/72 inch, so 144 / 72 = 2. The image's size, its dots per metre in `paintPlan` and
// `inPixels` all have to agree with this figure.
constexpr double pixelsPerPoint = 2.0; // 144 dots per inch
const QSizeF pageSize(360, 300); // points

// The four colours repeat the palette's values by hand. `centreOfColour` finds a mark by them, so
// a palette change that isn't repeated here makes the marks count as missing.
const QRgb supportRing = qRgb(0x1f, 0x4e, 0x9c); // palette::curve
const QRgb liftedRing = qRgb(0xc0, 0x00, 0x00); // palette::fails
const QRgb gravityMark = qRgb(0xe0, 0x00, 0x60); // palette::operatingPoint
const QRgb stiffnessMark = qRgb(0x00, 0x8a, 0x80); // palette::lowestSpeedPoint

// The image is measured in pixels but the scale answers in points, so a position from
// `scale.toPage` has to go through `inPixels` before it is compared with the image.
struct PaintedPlan {
    QImage image;
    SupportPlanScale scale;
};

// The plan painted into `area` of a white page, as the sheet would paint it on a device of 144
// dots per inch. With ORVELAN_PLAN_PICTURES naming a directory, the picture is also saved there
// to be looked at.
PaintedPlan paintPlan(const SupportLayout& layout, const SupportLoads& loads, const QRectF& area)
{
    QImage image((pageSize * pixelsPerPoint).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // `QImage` keeps its resolution as whole dots per metre: 144 / 0.0254 = 5669.29, stored as
    // 5669. The unit check below makes sure that this rounding doesn't reach the canvas.
    const int dotsPerMetre = qRound(144 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    SupportPlanScale scale;
    {
        // The inner block ends the painter before the image is saved and copied into the result.
        // Locals go in reverse order, so the canvas disappears before the painter, typesetter and
        // font it relies on.
        const SheetFont font;
        PageTypesetter typesetter(image, font);
        QPainter painter(&image);
        PageCanvas canvas(painter, typesetter);
        // At any other unit, each expected pixel position would be off by the same factor, so the
        // run aborts here instead of reporting misplaced marks.
        if (canvas.unit() != pixelsPerPoint)
            qFatal("the page is not at 144 dots per inch");
        scale = paintSupportPlan(canvas, layout, loads, area);
    }
    const QString pictures = qEnvironmentVariable("ORVELAN_PLAN_PICTURES");
    if (!pictures.isEmpty()) {
        // Each run of characters other than letters and digits becomes one hyphen, which keeps the
        // tag usable in a file name: "a narrow, tall area" turns into "a-narrow-tall-area". The
        // test function's name goes in front, so that rows of different tests don't overwrite each
        // other.
        const QString name = QString::fromUtf8(QTest::currentDataTag())
                                 .replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s);
        image.save(QDir(pictures).filePath(
            QString::fromUtf8(QTest::currentTestFunction()) + u'-' + name + u".png"_s));
    }
    return { image, scale };
}

QPointF inPixels(QPointF points)
{
    return points * pixelsPerPoint;
}

// The centre of the pixels of a colour within `radius` pixels of `around`, or a null point.
QPointF centreOfColour(const QImage& image, QPointF around, int radius, QRgb colour)
{
    double x = 0, y = 0;
    int count = 0;
    // The search covers a square, not a circle: a radius of 14 looks at 29 × 29 pixels.
    for (int row = int(around.y()) - radius; row <= int(around.y()) + radius; ++row)
        for (int column = int(around.x()) - radius; column <= int(around.x()) + radius; ++column) {
            // The square may hang over the image's edge when a mark is close to it, and `pixel`
            // may only be asked for valid positions.
            if (!image.valid(column, row))
                continue;
            const QRgb pixel = image.pixel(column, row);
            // A tolerance of 24 per channel accepts pixels almost fully covered by the mark and
            // drops the paler blends with white along its antialiased edge.
            if (std::abs(qRed(pixel) - qRed(colour)) < 24
                && std::abs(qGreen(pixel) - qGreen(colour)) < 24
                && std::abs(qBlue(pixel) - qBlue(colour)) < 24) {
                x += column;
                y += row;
                ++count;
            }
        }
    // Fewer than 8 matching pixels count as stray and give the null point, which callers must test
    // with `isNull`. The added 0.5 moves from a pixel's index to its middle: columns 10, 11 and 12
    // average 11, while the strip they cover, 10 to 13, is centred on 11.5.
    return count < 8 ? QPointF() : QPointF(x / count + 0.5, y / count + 0.5);
}

QString describe(QPointF point)
{
    return u"(%1, %2)"_s.arg(point.x(), 0, 'f', 2).arg(point.y(), 0, 'f', 2);
}

// The six supports of 1200 × 800 mm under 3000 kg, 150 mm off along x: 312.5, 500 and 687.5 kg.
SupportLayout sixSupports()
{
    return rectangularLayout(6, 1200, 800);
}

SupportLoads loadsOf(const SupportLayout& layout, double W0, SupportPoint gravity)
{
    return supportLoads(layout.points, W0, gravity.x, gravity.y, 20);
}

// The plan alone, drawn into `box` (points) of an A4 page written to `path`.
void writePlanPdf(
    const QString& path, const SupportLayout& layout, const SupportLoads& loads, QRectF box)
{
    QPdfWriter pdf(path);
    // The page layout has to be set before the painter begins, since the first page starts with
    // it. Zero margins make the box count from the corner of the paper. The file is complete once
    // this function returns, because the painter's destructor ends the document.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const SheetFont font;
    PageTypesetter typesetter(pdf, font);
    QPainter painter(&pdf);
    PageCanvas canvas(painter, typesetter);
    paintSupportPlan(canvas, layout, loads, box);
}

} // namespace

class SupportPlanTest : public QObject {
    Q_OBJECT

private slots:
    void theMarksAreWhereTheScalePutsThem_data();
    void theMarksAreWhereTheScalePutsThem();
    void nothingLeavesTheArea_data();
    void nothingLeavesTheArea();
    void theTextsReadBack();
    void noLabelCoversAnother_data();
    void noLabelCoversAnother();
};

void SupportPlanTest::theMarksAreWhereTheScalePutsThem_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::newRow("a plan as wide as half the page") << QRectF(40, 50, 280, 200);
    QTest::newRow("a narrow, tall area") << QRectF(100, 20, 140, 260);
}

void SupportPlanTest::theMarksAreWhereTheScalePutsThem()
{
    QFETCH(QRectF, area);
    const SupportLayout layout = sixSupports();
    const SupportLoads loads = loadsOf(layout, 3000, { 150, 0 });
    // The search below looks for the blue ring only. With a support lifted off or an unstable
    // layout the rings would be red, so valid loads are a precondition.
    QCOMPARE(loads.status, SupportLoadStatus::Valid);
    const PaintedPlan plan = paintPlan(layout, loads, area);
    QVERIFY(plan.scale.pointsPerMm > 0);

    // Each mark where the scale says, found by its colour.
    auto find = [&](SupportPoint at, QRgb colour) {
        // The lambda returns a value, so it can't use `QVERIFY`, which returns without one. It
        // only warns with both positions, and the callers do the failing. The tolerance of 1.5
        // pixels is 0.75 points on the page.
        const QPointF want = inPixels(plan.scale.toPage(at.x, at.y));
        const QPointF found = centreOfColour(plan.image, want, 14, colour);
        if (found.isNull() || QLineF(found, want).length() > 1.5)
            qWarning("mark at %s, expected at %s", qPrintable(describe(found)),
                qPrintable(describe(want)));
        return found;
    };
    // Filled in the order of `layout.points`, so index 0 is support 1. The comparisons further
    // down rely on that.
    QList<QPointF> supports;
    for (const SupportPoint& p : layout.points) {
        supports << find(p, supportRing);
        QVERIFY(!supports.back().isNull());
        QVERIFY(QLineF(supports.back(), inPixels(plan.scale.toPage(p.x, p.y))).length() <= 1.5);
    }
    const QPointF gravity = find({ 150, 0 }, gravityMark);
    QVERIFY(!gravity.isNull());
    QVERIFY(QLineF(gravity, inPixels(plan.scale.toPage(150, 0))).length() <= 1.5);
    const QPointF stiffness = find({ 0, 0 }, stiffnessMark);
    QVERIFY(!stiffness.isNull());
    QVERIFY(QLineF(stiffness, inPixels(plan.scale.toPage(0, 0))).length() <= 1.5);

    // And the marks among themselves, whatever the scale: one scale for x and y, y up the page,
    // support 1 at the lower left, the centre of stiffness between supports 2 and 5, and the centre
    // of gravity 150 mm of the 1200 to the right of it.
    const double alongX = QLineF(supports[0], supports[2]).length() / 1200.0;
    // Supports 1 and 3 are 1200 mm apart along x, supports 1 and 4 are 800 mm apart along y, so
    // both quotients are pixels per millimetre and may differ by 1 % at most.
    const double alongY = QLineF(supports[0], supports[3]).length() / 800.0;
    QVERIFY2(std::fabs(alongX / alongY - 1.0) < 0.01,
        qPrintable(u"%1 and %2 pixels per mm"_s.arg(alongX).arg(alongY)));
    // Pixel rows count downwards, so the support higher on the page has the smaller y.
    QVERIFY(supports[3].y() < supports[0].y() && supports[2].x() > supports[0].x());
    const QPointF middle = (supports[1] + supports[4]) / 2;
    QVERIFY2(QLineF(stiffness, middle).length() < 1.5, qPrintable(describe(stiffness)));
    // 150 mm of 1200 is 0.125 of the length. The tolerance of 0.005 corresponds to 6 mm.
    QVERIFY2(
        std::fabs((gravity.x() - middle.x()) / (supports[2].x() - supports[0].x()) - 0.125) < 0.005,
        qPrintable(describe(gravity)));
    QVERIFY(std::fabs(gravity.y() - middle.y()) < 1.5);

    // Fitted: the plan fills the area's width or its height, less the margins for its labels.
    const double width = 1200 * plan.scale.pointsPerMm;
    const double height = 800 * plan.scale.pointsPerMm;
    // One direction is enough, as the other is usually left with room to spare. For the 280 × 200
    // area the plan must be wider than 190 points or higher than 110, which 800 mm reaches above
    // 0.1375 points per mm.
    QVERIFY2(width > area.width() - 90 || height > area.height() - 90,
        qPrintable(u"%1 × %2 points in %3 × %4"_s.arg(width)
                       .arg(height)
                       .arg(area.width())
                       .arg(area.height())));
}

void SupportPlanTest::nothingLeavesTheArea_data()
{
    QTest::addColumn<SupportLayout>("layout");
    QTest::addColumn<double>("W0");
    QTest::addColumn<SupportPoint>("gravity");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("drawn"); // a plan to scale, not only the reason why there is none

    const QRectF half(40, 50, 280, 200);
    QTest::newRow("six supports, the centre of gravity 150 mm along x")
        << sixSupports() << 3000.0 << SupportPoint { 150, 0 } << half << true;
    QTest::newRow("a long, narrow base")
        << rectangularLayout(4, 4000, 500) << 2500.0 << SupportPoint { 300, 50 } << half << true;
    QTest::newRow("a short, deep base")
        << rectangularLayout(4, 500, 3000) << 2500.0 << SupportPoint { 30, -200 } << half << true;
    // Two million kilograms over eight supports average 250000 kg each, so the load labels are
    // several digits longer than in the other rows.
    QTest::newRow("eight supports under two thousand tonnes, with long labels")
        << rectangularLayout(8, 1500, 900) << 2e6 << SupportPoint { -100, 45 } << half << true;
    QTest::newRow("a centre of gravity outside the base lifts supports off")
        << rectangularLayout(4, 1000, 800) << 2000.0 << SupportPoint { 900, 300 } << half << true;
    // With x from 2400 to 4000 and y from 1800 to 2800, the base lies wholly on one side of the
    // origin. A plan that took the origin for its centre would draw outside the area.
    const SupportPoint irregular[]
        = { { 2600, 1800 }, { 4000, 1800 }, { 4000, 2500 }, { 2900, 2800 }, { 2400, 2300 } };
    QTest::newRow("an irregular base in the user's frame, away from the origin")
        << customLayout(5, irregular) << 2500.0 << SupportPoint { 3250, 2220 } << half << true;
    // These supports have no extent along y, so the scale can't be had by dividing the area's
    // height by the base's. It must still come out positive.
    const SupportPoint line[] = { { -600, 0 }, { 0, 0 }, { 600, 0 } };
    QTest::newRow("supports on a line")
        << customLayout(3, line) << 2000.0 << SupportPoint { 100, 0 } << half << true;
    // A weight that gives no usable loads must not cost the plan its scale: the supports are still
    // expected in their places.
    QTest::newRow("a weight that is not a number")
        << sixSupports() << std::numeric_limits<double>::quiet_NaN() << SupportPoint { 0, 0 }
        << half << true;
    QTest::newRow("six supports in a small corner of the page")
        << sixSupports() << 3000.0 << SupportPoint { 150, 0 } << QRectF(200, 180, 150, 110) << true;
    QTest::newRow("five springs have no rectangle")
        << rectangularLayout(5, 1200, 800) << 3000.0 << SupportPoint { 0, 0 } << half << false;
}

void SupportPlanTest::nothingLeavesTheArea()
{
    QFETCH(SupportLayout, layout);
    QFETCH(double, W0);
    QFETCH(SupportPoint, gravity);
    QFETCH(QRectF, area);
    QFETCH(bool, drawn);

    const SupportLoads loads = loadsOf(layout, W0, gravity);
    const PaintedPlan plan = paintPlan(layout, loads, area);
    // A scale of zero points per mm stands for "no plan drawn", and this must agree with the row's
    // expectation either way.
    QCOMPARE(plan.scale.pointsPerMm > 0, drawn);
    // Antialiasing may shade the pixel that the area's edge runs through.
    const QRect inside = QRectF(inPixels(area.topLeft()), inPixels(area.bottomRight()))
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1);
    // For the 280 × 200 area at (40, 50), the pixels allowed to carry ink are columns 79 to 640
    // and rows 99 to 500.
    int inked = 0;
    for (int row = 0; row < plan.image.height(); ++row)
        for (int column = 0; column < plan.image.width(); ++column) {
            const bool white = plan.image.pixel(column, row) == qRgb(255, 255, 255);
            if (!inside.contains(column, row))
                QVERIFY2(
                    white, qPrintable(u"ink at %1, %2 outside the area"_s.arg(column).arg(row)));
            inked += !white;
        }
    // An empty picture would pass the check for ink outside the area, so a minimum of ink is
    // demanded, also where only the reason is written.
    QVERIFY(inked > 500);
    if (!drawn)
        return;
    // Every support is drawn where the scale puts it, in red where it carries nothing.
    for (const SupportLoad& s : loads.supports) {
        // The load `P` is consulted only when loads exist, and zero counts as lifted like a
        // negative load. In an unstable layout every ring is expected in red, whatever its load.
        const bool lifted
            = (loads.hasLoads() && s.P <= 0) || loads.status == SupportLoadStatus::Unstable;
        const QPointF want = inPixels(plan.scale.toPage(s.x, s.y));
        const QPointF found
            = centreOfColour(plan.image, want, 14, lifted ? liftedRing : supportRing);
        QVERIFY2(!found.isNull() && QLineF(found, want).length() <= 1.5,
            qPrintable(u"support %1 at %2, expected at %3"_s.arg(s.number).arg(
                describe(found), describe(want))));
    }
}

void SupportPlanTest::theTextsReadBack()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the PDF back with poppler-utils, which the Linux build has");
#endif
    QTemporaryDir directory;
    const QString path = directory.filePath(u"plan.pdf"_s);
    // Each call overwrites the same file, so `text` returns the plan written last and has to be
    // called before the next `write`.
    auto write = [&](const SupportLayout& layout, const SupportLoads& loads) {
        writePlanPdf(path, layout, loads, QRectF(48, 60, 300, 220));
    };
    auto text = [&] {
        return QString::fromUtf8(runTool(u"pdftotext"_s, { u"-raw"_s, path, u"-"_s }));
    };

    write(sixSupports(), loadsOf(sixSupports(), 3000, { 150, 0 }));
    const QString six = text();
    // The turned Ly comes back a word a line.
    const QString joined = QString(six).remove(QRegularExpression(u"\\s"_s));
    for (const QString& piece : { u"312.5kg"_s, u"500.0kg"_s, u"687.5kg"_s, u"重心"_s,
             u"刚度中心"_s, u"Lx=1200mm"_s, u"Ly=800mm"_s })
        QVERIFY2(
            joined.contains(piece), qUtf8Printable(u"not read back: "_s + piece + u"\n"_s + six));
    // Equal sharing gives 3000 / 6 = 500 kg. The offset adds 3000 · 150 · 600 / (4 · 600²) = 187.5
    // kg to both supports at one end and takes it from both at the other, hence two labels of each
    // value.
    QCOMPARE(six.count(u"312.5 kg"_s), 2);
    QCOMPARE(six.count(u"687.5 kg"_s), 2);
    // The number must stand between white space or at the ends of the text, otherwise the 5 in
    // "500.0" would pass for support 5.
    for (int number = 1; number <= 6; ++number)
        QVERIFY2(six.contains(QRegularExpression(u"(^|\\s)%1(\\s|$)"_s.arg(number))),
            qUtf8Printable(six));

    // A corner that lifts off shows its negative load, and the plan says why the loads do not hold.
    const SupportLayout corners = rectangularLayout(4, 1000, 800);
    // Each corner's share is 500 kg. The offsets are 300 / 500 = 0.6 and 200 / 400 = 0.5 of the
    // half spans, so the extreme corners carry 500 · (1 − 0.6 − 0.5) = −50 kg and 500 · (1 + 0.6 +
    // 0.5) = 1050 kg.
    write(corners, loadsOf(corners, 2000, { 300, 200 }));
    const QString lifted = text();
    QVERIFY2(
        lifted.contains(u"-50.0 kg"_s) && lifted.contains(u"1050.0 kg"_s), qUtf8Printable(lifted));
    QVERIFY2(lifted.contains(u"脱离弹簧"_s), qUtf8Printable(lifted));

    // Default loads are enough here, because the expected reason concerns the layout: its number
    // of supports is odd.
    write(rectangularLayout(5, 1200, 800), {});
    QVERIFY2(text().contains(u"为奇数"_s), qUtf8Printable(text()));
}

void SupportPlanTest::noLabelCoversAnother_data()
{
    QTest::addColumn<SupportLayout>("layout");
    QTest::addColumn<SupportPoint>("gravity");
    QTest::addColumn<bool>("loadsShown"); // each support's load beside it, or none at all

    QTest::newRow("six supports, each with its load")
        << sixSupports() << SupportPoint { 150, 0 } << true;
    QTest::newRow("ten supports along a long base still take their loads")
        << rectangularLayout(10, 6000, 1200) << SupportPoint { 300, 20 } << true;
    QTest::newRow("sixty supports leave their loads to the table")
        << rectangularLayout(60, 9000, 1200) << SupportPoint { 300, 20 } << false;
    QTest::newRow("a thousand supports are dots")
        << rectangularLayout(1000, 150000, 1200) << SupportPoint { 300, 20 } << false;
    // Forty points 9° apart on a radius of 1000 mm leave about 157 mm between neighbours. With
    // 2000 mm fitted into a box 224 points wide, that is less than 18 points.
    std::vector<SupportPoint> ring;
    ring.reserve(40);
    for (int i = 0; i < 40; ++i)
        ring.push_back({ 1000 * std::cos(i * std::numbers::pi / 20),
            1000 * std::sin(i * std::numbers::pi / 20) });
    QTest::newRow("forty supports in a ring")
        << customLayout(40, ring) << SupportPoint { 50, 0 } << false;
}

// Read back from the PDF, the words of the plan stand apart, one from the other: the support's
// numbers, the loads, the centres' names, the axes' letters and the dimensions.
void SupportPlanTest::noLabelCoversAnother()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the PDF back with poppler-utils, which the Linux build has");
#endif
    QFETCH(SupportLayout, layout);
    QFETCH(SupportPoint, gravity);
    QFETCH(bool, loadsShown);
    QTemporaryDir directory;
    const QString path = directory.filePath(u"plan.pdf"_s);
    // The total grows with the number of supports, keeping the average at 3000 kg each, so the
    // labels stay about equally long from six supports to a thousand.
    const SupportLoads loads = loadsOf(layout, 3000.0 * double(layout.points.size()), gravity);
    // Without loads there would be no "kg" on the page, and the rows that expect none would pass
    // for the wrong reason.
    QVERIFY(loads.hasLoads());
    writePlanPdf(path, layout, loads, QRectF(48, 100, 224, 240));
    // With `-bbox`, pdftotext writes one element per word with the corners of its box, which the
    // expression below takes apart into four numbers and the text.
    const QString boxes = QString::fromUtf8(runTool(u"pdftotext"_s, { u"-bbox"_s, path, u"-"_s }));
    const QRegularExpression word(
        u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"_s);
    QList<std::pair<QRectF, QString>> words;
    for (const QRegularExpressionMatch& found : word.globalMatch(boxes))
        words.append({ QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                           QPointF(found.captured(3).toDouble(), found.captured(4).toDouble())),
            found.captured(5) });
    // If the expression matched nothing, the pairwise check would have no pairs and pass
    // unnoticed.
    QVERIFY(!words.isEmpty());
    // A word's box is its line's height; where two boxes meet the words would touch, not cover.
    for (qsizetype i = 0; i < words.size(); ++i)
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            // Boxes that don't meet intersect in an empty rectangle and pass. A failure takes a
            // shared area at least 0.5 points wide and 1 point high.
            const QRectF shared = words[i].first.intersected(words[j].first);
            QVERIFY2(shared.width() < 0.5 || shared.height() < 1.0,
                qUtf8Printable(u"“%1” covers “%2”"_s.arg(words[i].second, words[j].second)));
        }
    // A load such as "3000.0 kg" reads back as two words, so counting the unit alone counts the
    // loads, whatever their values.
    const qsizetype units = std::count_if(
        words.begin(), words.end(), [](const auto& found) { return found.second == u"kg"_s; });
    QCOMPARE(units, loadsShown ? qsizetype(layout.points.size()) : 0);
}

// Painting text needs a GUI application object, which this macro creates. The moc file is included
// because the `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(SupportPlanTest)
#include "test_support_plan.moc"
