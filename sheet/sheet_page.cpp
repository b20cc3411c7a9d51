/*
 * Paints a calculation sheet or a summary table onto one page, in points measured from the top
 * left corner. On the sheet, control runs down the page: each section takes the y where it may
 * start and returns the y where the next one starts, so a longer section pushes the later ones
 * down, and the curve gets the height left above the footer. Text settings are state held by the
 * canvas, so setText has to come before the measuring or drawing that depends on it. The footer
 * stands at a fixed height on both pages.
 */
#include "sheet/sheet_page.h"

#include "sheet/curve_plot.h"
#include "sheet/page_canvas.h"

#include <QDate>
#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double left = 48.0;
// A4 is about 595 points wide, so the content runs from 48 to about 547 and is about 499 wide.
constexpr double right = a4InPoints.width() - 48.0;
constexpr double contentWidth = right - left;
constexpr double top = 40.0;
constexpr double footerRule = a4InPoints.height() - 40.0;

// The 30 points left of the plot are room for its vertical axis.
constexpr double plotLeft = left + 30.0;
constexpr double plotWidth = 290.0;
constexpr double plotBottom = footerRule - 30.0; // room for the λ axis's labels and title

QColor verdictColour(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Holds:
        return palette::holds;
    case Verdict::Fails:
        return palette::fails;
    case Verdict::CannotCheck:
        return palette::cannotCheck;
    }
    // Not reached by the verdicts above; it gives a value outside them the plain text colour.
    return palette::ink;
}

void paintFooter(PageCanvas& canvas, const PageFooter& footer, const QString& middle)
{
    canvas.line(left, footerRule, right, footerRule, palette::rule, 0.5);
    // Set before the widths below are taken, since centring and right alignment are worked out
    // from the text's measured width.
    canvas.setText(TextSize::Small, false, palette::muted);
    const double baseline = footerRule + 11.0;
    canvas.text(left, baseline, footer.program);
    canvas.text(left + contentWidth / 2 - canvas.width(middle) / 2, baseline, middle);
    const QString page = u"第 "_s + QString::number(footer.pageNumber) + u" 页 / 共 "_s
        + QString::number(footer.pageCount) + u" 页"_s;
    canvas.text(right - canvas.width(page), baseline, page);
}

// y is the top of the heading, not its baseline. The text stands 11 below it and the rule 15
// below, and the returned y leaves 6 points under the rule.
double paintHeading(PageCanvas& canvas, double y, const QString& heading)
{
    canvas.setText(TextSize::Heading, true);
    canvas.text(left, y + 11.0, heading);
    canvas.line(left, y + 15.0, right, y + 15.0, palette::ink, 0.6);
    return y + 21.0;
}

double paintTitle(PageCanvas& canvas, const CalculationSheet& sheet)
{
    canvas.setText(TextSize::Title, true);
    const QString title = QStringLiteral("水泵惯性基础弹簧隔振计算书");
    canvas.text(left + contentWidth / 2 - canvas.width(title) / 2, top + 14.0, title);

    const SheetIdentification& id = sheet.identification;
    // An invalid date, which a null one is, leaves the cell empty.
    const QString date = id.date.isValid() ? id.date.toString(Qt::ISODate) : QString();
    // Reads a field through the member pointer in its quantity entry, so caption and value come
    // from the same entry. It suits only quantities whose text lies in SheetIdentification.
    auto named = [&id](QuantityId field) {
        const Quantity& identification = quantity(field);
        return std::pair { identification.sheetName.toString(), id.*identification.text };
    };
    const std::array<std::pair<QString, QString>, 6> cells { {
        named(QuantityId::projectName),
        named(QuantityId::tag),
        named(QuantityId::equipmentName),
        { u"弹簧型号"_s, sheet.input(QuantityId::A).valueText },
        named(QuantityId::calculatedBy),
        { u"日期"_s, date },
    } };
    const double y = top + 24.0;
    const double rowHeight = 15.0;
    const double cellWidth = contentWidth / 3;
    // Fills three cells to a row: index 4 goes to column 1 of row 1.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double x = left + cellWidth * static_cast<double>(i % 3);
        const std::size_t row = i / 3;
        const double rowTop = y + rowHeight * static_cast<double>(row);
        canvas.frame(QRectF(x, rowTop, cellWidth, rowHeight), palette::rule, 0.4);
        // Inset by 0.2, half the frame's line width, so that the fill does not paint over the
        // frame.
        canvas.fill(QRectF(x + 0.2, rowTop + 0.2, 46, rowHeight - 0.4), palette::tableHead);
        canvas.setText(TextSize::Table, false, palette::muted);
        canvas.text(x + 4, rowTop + 10.5, cells[i].first);
        canvas.setText(TextSize::Table);
        canvas.textIn(QRectF(x + 50, rowTop, cellWidth - 53, rowHeight),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, cells[i].second);
    }
    // Counts two rows for the six cells; a seventh cell would need a third row here as well.
    return y + 2 * rowHeight + 10.0;
}

// The unit appears only when there is a value and no note: "750" with mm gives "750 mm". With a
// note the value stands as typed, followed by the note in brackets, and a missing value leaves the
// note alone.
QString inputValue(const SheetInputLine& line)
{
    QString text = line.valueText;
    if (!line.unit.isEmpty() && !line.valueText.isEmpty() && line.note.isEmpty())
        text += u' ' + line.unit;
    if (!line.note.isEmpty())
        text += (line.valueText.isEmpty() ? QString() : QStringLiteral(" ")) + u'（' + line.note
            + u'）';
    return text;
}

double paintInputs(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("一、输入数据"));
    const double rowHeight = 13.0;
    const double blockWidth = contentWidth / 2 - 6;
    const qsizetype perColumn = 6;
    for (qsizetype i = 0; i < sheet.inputs.size(); ++i) {
        const SheetInputLine& line = sheet.inputs[i];
        // Index 7 falls in the right column, second row. Two columns of six hold twelve lines; a
        // thirteenth would return to the top of the right column.
        const double x = left + (i < perColumn ? 0.0 : blockWidth + 12);
        const double baseline = y + rowHeight * static_cast<double>(i % perColumn) + 9.5;
        canvas.setText(TextSize::Body);
        canvas.text(x, baseline, line.caption);
        canvas.setText(TextSize::Body, false, palette::muted);
        canvas.text(x + 88, baseline, line.symbol);
        canvas.setText(
            TextSize::Body, false, line.note.isEmpty() ? palette::ink : palette::cannotCheck);
        canvas.text(x + 122, baseline, inputValue(line));
        canvas.line(x, baseline + 3.2, x + blockWidth, baseline + 3.2, palette::faint, 0.3);
    }
    // Counts six full rows however many inputs there are, so the next section starts at the same
    // height on each sheet.
    return y + rowHeight * perColumn + 8.0;
}

double paintResults(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("二、计算过程"));
    const double indent = 84.0;
    const double lineStep = 12.5;
    for (const SheetResultLine& line : sheet.resultLines) {
        const QString value
            = u" = "_s + line.valueText + (line.unit.isEmpty() ? QString() : u' ' + line.unit);
        const QString head = line.symbol + u" = "_s + line.formula;
        const QString put = u" = "_s + line.substituted;
        canvas.setText(TextSize::Body, false, palette::muted);
        canvas.text(left, y + 9.0, line.caption);
        canvas.setText(TextSize::Body);
        const double available = contentWidth - indent;
        // The whole line is measured first, because the choice decides how many steps y moves: one
        // where it fits beside the caption, two where it is broken.
        if (canvas.width(head + put + value) <= available) {
            double x = left + indent;
            // text() returns the width it has drawn, which places the bold result directly after
            // the regular part.
            x += canvas.text(x, y + 9.0, head + put);
            canvas.setText(TextSize::Body, true);
            canvas.text(x, y + 9.0, value);
            y += lineStep;
        } else {
            // Too long for one line: the formula, then its values and result beneath it.
            canvas.text(left + indent, y + 9.0, head);
            y += lineStep;
            // Shifted by the width of the symbol, so that the second line's equals sign stands
            // under the first one's.
            const double x = left + indent + canvas.width(line.symbol);
            // Drawn before the switch to bold, so the advance belongs to the regular text.
            const double advance = canvas.text(x, y + 9.0, put);
            canvas.setText(TextSize::Body, true);
            canvas.text(x + advance, y + 9.0, value);
            y += lineStep;
        }
    }
    canvas.setText(TextSize::Small, false, palette::muted);
    canvas.text(left, y + 7.0, sheet.precisionNote);
    return y + 14.0;
}

// A table column: its heading and its width in points. The tables add up the widths from the left
// margin, so these must total contentWidth for the table to end at the right margin.
struct Column {
    QString title;
    double width;
};

double paintChecks(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("三、校核"));
    // The six fixed widths add up to 356, and the reason column takes the rest, about 143 points
    // on A4. A change to one of them must be carried into the 356.
    const std::array<Column, 7> columns { {
        { u"校核项目"_s, 98 },
        { u"条件"_s, 62 },
        { u"计算值"_s, 68 },
        { u"限值"_s, 68 },
        { u"类别"_s, 24 },
        { u"结论"_s, 36 },
        { u"说明"_s, contentWidth - 356 },
    } };
    const double pad = 3.0;
    double x = left;
    canvas.fill(QRectF(left, y, contentWidth, 13), palette::tableHead);
    canvas.setText(TextSize::Table, true);
    for (const Column& column : columns) {
        canvas.text(x + pad, y + 9.3, column.title);
        x += column.width;
    }
    y += 13;
    for (const SheetCheck& check : sheet.checks) {
        // Set before the height is measured, since the last row left another text setting behind.
        canvas.setText(TextSize::Table);
        const double reasonWidth = columns[6].width - 2 * pad;
        // The reason is the one cell that wraps, so it sets the row's height: 20 points of text
        // give a row of 23.5, and a short or empty reason keeps the minimum of 12. It must be
        // measured at the width it is drawn in below.
        const double height = std::max(12.0, canvas.wrappedHeight(reasonWidth, check.reason) + 3.5);
        const std::array<QString, 6> cells { check.title, check.condition, check.left, check.right,
            levelText(check.level), verdictText(check.verdict) };
        x = left;
        // These six cells follow the order of the columns, each on a single line centred in the
        // row's height. The seventh column, the reason, is drawn after the loop from the x reached
        // here.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const bool verdict = i == 5;
            canvas.setText(
                TextSize::Table, verdict, verdict ? verdictColour(check.verdict) : palette::ink);
            canvas.textIn(QRectF(x + pad, y, columns[i].width - pad, height),
                Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, cells[i]);
            x += columns[i].width;
        }
        canvas.setText(TextSize::Table, false, palette::muted);
        canvas.textIn(QRectF(x + pad, y + 1.6, reasonWidth, height),
            Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, check.reason);
        // y moves on before the rule is drawn, so the line closes the row just painted.
        y += height;
        canvas.line(left, y, right, y, palette::faint, 0.4);
    }
    return y + 8.0;
}

// The plot takes the rest of the page below the checks; beside it the damping it is drawn for,
// what to change next, and why a point is missing.
QRectF paintCurveSection(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("四、传递率曲线与调整建议"));
    // The bottom is fixed and the top follows y, so more checks make a shorter plot. With A4 about
    // 842 points high the bottom lies near 772; y = 500 after the heading puts the top at 514 and
    // leaves about 258 points.
    const QRectF plot(plotLeft, y + 14.0, plotWidth, plotBottom - (y + 14.0));
    paintCurve(canvas, sheet.curve, plot);

    const double x = plot.right() + 18.0;
    // The plot ends at 368, so the text starts at 386 and has about 161 points up to the right
    // margin.
    const double width = right - x;
    double textTop = plot.top() - 4.0;
    // Measures a text, draws it at textTop and moves textTop below it with a gap of 5. It captures
    // textTop by reference, so the order of the calls is the order on the page, and changes made
    // between calls shift what follows.
    auto paragraph = [&](TextSize size, bool bold, const QColor& colour, const QString& text) {
        canvas.setText(size, bold, colour);
        const double height = canvas.wrappedHeight(width, text);
        canvas.textIn(QRectF(x, textTop, width, height + 2),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        textTop += height + 5.0;
    };
    paragraph(TextSize::Body, true, palette::ink,
        u"曲线阻尼比 D = "_s + sheet.input(QuantityId::D).valueText);
    textTop += 4.0;
    paragraph(TextSize::Body, true, palette::ink, QStringLiteral("达到目标隔振效率所需刚度"));
    for (const StiffnessForTarget& target : sheet.stiffnessTargets) {
        // Without a stiffness the headline stands alone, in the colour for what cannot be checked,
        // and the detail is left out.
        if (!target.K) {
            paragraph(TextSize::Table, false, palette::cannotCheck, target.headline);
            continue;
        }
        paragraph(TextSize::Table, true, palette::ink, target.headline);
        // Takes back 4 of the 5 points of gap, so that the detail sits close under its headline.
        textTop -= 4.0;
        paragraph(TextSize::Table, false, palette::muted, target.detail);
    }
    paragraph(TextSize::Small, false, palette::muted,
        QStringLiteral("按相同荷载、弹簧数量、阻尼比与转速，在 λ > √2 一侧反算。"));
    if (!sheet.curve.note.isEmpty())
        paragraph(TextSize::Table, false, palette::cannotCheck, sheet.curve.note);
    return plot;
}

} // namespace

// The sections must be painted in this order, as each start depends on the height of the one
// before. The returned rectangle is where the curve was drawn, in the page's coordinates.
QRectF paintSheetPage(QPainter& painter, const SheetFont& font, const CalculationSheet& sheet,
    const PageFooter& footer)
{
    PageCanvas canvas(painter, font);
    double y = paintTitle(canvas, sheet);
    y = paintInputs(canvas, y, sheet);
    y = paintResults(canvas, y, sheet);
    y = paintChecks(canvas, y, sheet);
    const QRectF plot = paintCurveSection(canvas, y, sheet);
    paintFooter(canvas, footer, sheet.identification.tag);
    return plot;
}

// Paints the lines it is given without checking that they fit, so the caller must divide them into
// pages. With A4 about 842 points high, 43 rows end near 796, above the footer rule near 802; a
// 44th would cross it.
void paintSummaryPage(QPainter& painter, const SheetFont& font,
    std::span<const SheetSummaryLine> lines, qsizetype firstNumber, const PageFooter& footer)
{
    PageCanvas canvas(painter, font);
    canvas.setText(TextSize::Title, true);
    const QString title = QStringLiteral("隔振计算汇总表");
    canvas.text(left + contentWidth / 2 - canvas.width(title) / 2, top + 14.0, title);

    // Gives the symbol with its unit in brackets, or the symbol alone for a quantity without a
    // unit, so no empty brackets appear.
    auto heading = [](QuantityId id) {
        const Quantity& column = quantity(id);
        return column.unit.isEmpty()
            ? column.sheetSymbol.toString()
            : column.sheetSymbol.toString() + u" ("_s + column.unit.toString() + u')';
    };
    // The eight fixed widths add up to 429, and the verdict column takes the rest, about 70 points
    // on A4.
    const std::array<Column, 9> columns { {
        { u"序号"_s, 30 },
        { quantity(QuantityId::tag).sheetName.toString(), 70 },
        { quantity(QuantityId::equipmentName).sheetName.toString(), 105 },
        { heading(QuantityId::W), 50 },
        { heading(QuantityId::delta), 45 },
        { heading(QuantityId::fo), 45 },
        { heading(QuantityId::lambda), 42 },
        { heading(QuantityId::T), 42 },
        { u"结论"_s, contentWidth - 429 },
    } };
    double y = top + 30.0;
    const double rowHeight = 16.5;
    canvas.fill(QRectF(left, y, contentWidth, rowHeight), palette::tableHead);
    canvas.setText(TextSize::Table, true);
    double x = left;
    // Numbers stand right-aligned under right-aligned headings.
    auto flags = [&](std::size_t i) -> int {
        // Picks columns 3 to 7, the calculated values; the number, the names and the verdict stay
        // on the left.
        if (i >= 3 && i + 1 < columns.size())
            return Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
        return Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Starts 3 points in and ends 5 before the next column, which keeps a right-aligned number
        // clear of the text beside it. The cells below use the same rectangle, so they line up
        // with their headings.
        canvas.textIn(
            QRectF(x + 3, y, columns[i].width - 8, rowHeight), flags(i), columns[i].title);
        x += columns[i].width;
    }
    y += rowHeight;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const SheetSummaryLine& line = lines[row];
        // Numbering goes on from firstNumber, so a following page can continue the count: with 31,
        // the third row here is 33.
        const std::array<QString, 9> cells { QString::number(firstNumber + qsizetype(row)),
            line.tag, line.equipmentName, printedValue(QuantityId::W, line.W),
            printedValue(QuantityId::delta, line.delta), printedValue(QuantityId::fo, line.fo),
            printedValue(QuantityId::lambda, line.lambda), printedValue(QuantityId::T, line.T),
            worstVerdictText(line.worst) };
        x = left;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const bool verdict = i + 1 == cells.size();
            // The colour comes from the same worst result as the text, so the two cannot disagree.
            canvas.setText(TextSize::Table, verdict,
                verdict ? verdictColour(line.worst.verdict) : palette::ink);
            canvas.textIn(QRectF(x + 3, y, columns[i].width - 8, rowHeight), flags(i), cells[i]);
            x += columns[i].width;
        }
        y += rowHeight;
        canvas.line(left, y, right, y, palette::faint, 0.4);
    }
    paintFooter(canvas, footer, QStringLiteral("汇总"));
}
