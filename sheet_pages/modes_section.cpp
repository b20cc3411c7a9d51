#include "sheet_pages/modes_section.h"

#include "sheet/calculation_sheet.h"
#include "sheet/verdict_colours.h"
#include "sheet_pages/page_frame.h"
#include "sheet_pages/rigid_body_elevations.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;
using namespace page_frame;

namespace {

constexpr double drawingWidth = 178.0;
constexpr double headRowHeight = 13.0;
constexpr double motionLineHeight = 9.5;
constexpr double cellPad = 2.0;

// A column's heading: a symbol with a unit in brackets, "fi (Hz)", or with the speed it is at,
// "λi (nmin)".
QString headed(const QString& symbol, QStringView unit)
{
    return unit.isEmpty() ? symbol : symbol + u" ("_s + unit.toString() + u')';
}

// A symbol of the table with i for the mode: "λi", "ηi"; fi is written so already.
QString perMode(QuantityId id)
{
    const QString symbol = quantity(id).sheetSymbol.toString();
    return symbol.endsWith(u'i') ? symbol : symbol + u'i';
}

struct Column {
    QString title;
    double width;
};

double rowHeight(const SheetModeLine& line)
{
    return 3.0 + motionLineHeight * double(std::max<qsizetype>(1, line.motions.size()));
}

// The table's columns, 主要振动形式 given what the others leave of the width right of tableLeft.
std::array<Column, 7> modeColumns(double tableLeft)
{
    const QStringView hertz = quantity(QuantityId::modeFrequency).unit;
    const QString lambda = perMode(QuantityId::lambda);
    std::array<Column, 7> columns { {
        { u"序号"_s, 20 },
        { headed(perMode(QuantityId::modeFrequency), hertz), 34 },
        { u"主要振动形式"_s, 0 },
        { headed(lambda, quantity(QuantityId::n).sheetSymbol), 30 },
        { headed(lambda, quantity(QuantityId::nMin).sheetSymbol), 36 },
        { headed(perMode(QuantityId::eta), quantity(QuantityId::eta).unit), 34 },
        { u"结论"_s, 56 },
    } };
    double fixed = 0.0;
    for (const Column& column : columns)
        fixed += column.width;
    columns[2].width = right - tableLeft - fixed;
    return columns;
}

// Figures right-aligned, words left.
int modeAlignment(std::size_t column)
{
    return (column == 2 || column == 6 ? int(Qt::AlignLeft) : int(Qt::AlignRight))
        | int(Qt::AlignVCenter);
}

// A mode's verdict is that of one check, λi > √2 or else λi ≥ 2.5: 不满足（建议） where only the
// advice is not met, as the checks' table gives its level beside the verdict. The motions are drawn
// a line each, not as a cell.
std::array<QString, 7> modeCells(const SheetModeLine& line)
{
    const bool adviceOpen = line.level == CheckLevel::Advice && line.verdict != Verdict::Holds;
    return std::array<QString, 7> { QString::number(line.number), line.frequency, {}, line.lambda,
        line.lambdaAtLowestSpeed, line.eta,
        verdictText(line.verdict)
            + (adviceOpen ? u"（"_s + levelText(line.level) + u"）"_s : QString()) };
}

// The table's head row; where the first mode's row starts.
double paintModesHead(
    PageCanvas& canvas, double rowTop, double tableLeft, const std::array<Column, 7>& columns)
{
    canvas.fill(QRectF(tableLeft, rowTop, right - tableLeft, headRowHeight), palette::tableHead);
    canvas.setText(TextSize::Table, true);
    double x = tableLeft;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        canvas.fittedText(
            QRectF(x + cellPad, rowTop + 0.5, columns[i].width - 2 * cellPad, headRowHeight - 1),
            modeAlignment(i), columns[i].title);
        x += columns[i].width;
    }
    return rowTop + headRowHeight;
}

// One size per column, that of its widest cell; the motions' lines fit on their own.
std::array<double, 7> modeColumnScales(
    PageCanvas& canvas, const SheetModes& modes, const std::array<Column, 7>& columns)
{
    std::array<double, 7> scales {};
    for (std::size_t i = 0; i < scales.size(); ++i) {
        QStringList texts;
        for (const SheetModeLine& line : modes.lines)
            texts << modeCells(line)[i];
        canvas.setText(TextSize::Table, i + 1 == scales.size());
        scales[i] = canvas.columnScale(columns[i].width - 2 * cellPad, texts);
    }
    return scales;
}

// One mode's row; where the next starts.
double paintModeRow(PageCanvas& canvas, double rowTop, double tableLeft,
    const std::array<Column, 7>& columns, const std::array<double, 7>& scales,
    const SheetModeLine& line)
{
    const double height = rowHeight(line);
    const std::array<QString, 7> cells = modeCells(line);
    double x = tableLeft;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool verdict = i + 1 == cells.size();
        canvas.setText(TextSize::Table, verdict,
            verdict ? palette::verdictColour(line.verdict) : palette::ink);
        const QRectF cell(x + cellPad, rowTop + 0.5, columns[i].width - 2 * cellPad, height - 1);
        if (i == 2) {
            // A motion a line, the largest share first.
            for (qsizetype m = 0; m < line.motions.size(); ++m)
                canvas.fittedText(QRectF(cell.left(), rowTop + 1.5 + motionLineHeight * double(m),
                                      cell.width(), motionLineHeight),
                    modeAlignment(i), line.motions[m]);
        } else {
            canvas.fittedText(cell, modeAlignment(i), cells[i], scales[i]);
        }
        x += columns[i].width;
    }
    rowTop += height;
    canvas.line(tableLeft, rowTop, right, rowTop, palette::faint, 0.3);
    return rowTop;
}

// The elevations on the left, the table of the modes on their right; where what follows starts.
double paintModesTable(PageCanvas& canvas, double y, const SheetModes& modes)
{
    const double tableLeft = left + drawingWidth + 12.0;
    const std::array<Column, 7> columns = modeColumns(tableLeft);

    double tableHeight = headRowHeight;
    for (const SheetModeLine& line : modes.lines)
        tableHeight += rowHeight(line);
    const double drawingHeight = std::clamp(tableHeight, 180.0, 240.0);
    if (canvas.drawing())
        paintRigidBodyElevations(canvas, modes, QRectF(left, y, drawingWidth, drawingHeight));

    double rowTop = paintModesHead(canvas, y, tableLeft, columns);
    const std::array<double, 7> scales = modeColumnScales(canvas, modes, columns);
    for (const SheetModeLine& line : modes.lines)
        rowTop = paintModeRow(canvas, rowTop, tableLeft, columns, scales, line);
    return std::max(y + drawingHeight, rowTop) + 6.0;
}

} // namespace

double paintModesSection(
    PageCanvas& canvas, double y, const SheetModes& modes, const QString& heading)
{
    y = paintHeading(canvas, y, heading);
    for (const QString& line : modes.inputs)
        y = paintParagraph(canvas, y, TextSize::Table, false, palette::ink, line);
    y += 2.0;
    if (!modes.found()) {
        y = paintParagraph(canvas, y, TextSize::Body, true, palette::cannotCheck,
            verdictText(Verdict::CannotCheck) + u"："_s + modes.problem);
        return paintParagraph(canvas, y, TextSize::Small, false, palette::muted, modes.assumption)
            + 6.0;
    }
    y = paintParagraph(canvas, y, TextSize::Table, false, palette::ink, modes.centre);
    y = paintParagraph(canvas, y, TextSize::Table, false, palette::ink, modes.inertia) + 4.0;
    y = paintModesTable(canvas, y, modes);

    const std::optional<std::size_t> lowest = modes.lowestMode();
    const Verdict worst = lowest ? modes.lines[qsizetype(*lowest)].verdict : Verdict::CannotCheck;
    if (!modes.lowest.isEmpty())
        y = paintParagraph(canvas, y, TextSize::Body, true,
            worst == Verdict::Holds ? palette::ink : palette::verdictColour(worst), modes.lowest);
    y = paintParagraph(canvas, y, TextSize::Small, false, palette::muted, modes.note);
    return paintParagraph(canvas, y, TextSize::Small, false, palette::muted, modes.assumption)
        + 6.0;
}
