#include "sheet_pages/sheet_page.h"

#include "sheet_pages/curve_plot.h"
#include "sheet_pages/modes_section.h"
#include "sheet_pages/page_frame.h"
#include "sheet_pages/support_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using namespace page_frame;

namespace {

constexpr double plotLeft = left + 30.0;
constexpr double plotWidth = 290.0;
constexpr double plotBottom = footerRule - 30.0; // room for the λ axis's labels and title
// Below this the curve and its advice would be too small to read: they go on a page of their own,
// where the plot is no taller than this much more, so that it keeps the proportions of one on the
// first page and leaves room for what follows.
constexpr double curveSectionLeast = 260.0;
constexpr double plotTallest = 330.0;

// A column's heading: a symbol with the unit of a quantity in brackets, "δi (mm)".
QString headingWithUnit(const QString& symbol, QStringView unit)
{
    return unit.isEmpty() ? symbol : symbol + u" ("_s + unit.toString() + u')';
}

QString headingWithUnit(const QString& symbol, QuantityId unitOf)
{
    return headingWithUnit(symbol, quantity(unitOf).unit);
}

// The unit a load is also given in: kN.
QStringView forceUnit()
{
    return forceUnitFor(quantity(QuantityId::W).unit)->unit;
}

const QString sheetTitle = u"水泵惯性基础弹簧隔振计算书"_s;

double paintTitle(PageCanvas& canvas, const CalculationSheet& sheet)
{
    canvas.setText(TextSize::Title, true);
    canvas.text(left + contentWidth / 2 - canvas.width(sheetTitle) / 2, top + 14.0, sheetTitle);

    const SheetIdentification& id = sheet.identification;
    auto named = [&id](QuantityId field) {
        const Quantity& identification = quantity(field);
        return std::pair { identification.sheetName.toString(), id.*identification.text };
    };
    const std::array<std::pair<QString, QString>, 9> cells { {
        named(QuantityId::projectName),
        named(QuantityId::tag),
        named(QuantityId::equipmentName),
        { quantity(QuantityId::A).sheetName.toString(), sheet.input(QuantityId::A).shown },
        named(QuantityId::calculatedBy),
        named(QuantityId::checkedBy),
        named(QuantityId::approvedBy),
        named(QuantityId::date),
        named(QuantityId::revision),
    } };
    const double y = top + 24.0;
    const double rowHeight = 15.0;
    const double cellWidth = contentWidth / 3;
    constexpr double labelWidth = 42.0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t row = i / 3;
        const double x = left + cellWidth * static_cast<double>(i % 3);
        const double rowTop = y + rowHeight * static_cast<double>(row);
        canvas.frame(QRectF(x, rowTop, cellWidth, rowHeight), palette::rule, 0.4);
        canvas.fill(QRectF(x + 0.2, rowTop + 0.2, 46, rowHeight - 0.4), palette::tableHead);
        canvas.setText(TextSize::Table, false, palette::muted);
        // A name too long for the head of its cell is drawn smaller rather than run past it.
        if (canvas.width(cells[i].first) <= labelWidth)
            canvas.text(x + 4, rowTop + 10.5, cells[i].first);
        else
            canvas.fittedText(QRectF(x + 4, rowTop + 0.5, labelWidth, rowHeight - 1),
                Qt::AlignVCenter | Qt::AlignLeft, cells[i].first);
        canvas.setText(TextSize::Table);
        canvas.fittedText(QRectF(x + 50, rowTop + 0.5, cellWidth - 53, rowHeight - 1),
            Qt::AlignVCenter | Qt::AlignLeft, cells[i].second);
    }
    return y + 3 * rowHeight + 6.0;
}

// The head of a page after the first: the sheet's title, marked as continued, and the tag.
double paintContinuationHead(PageCanvas& canvas, const CalculationSheet& sheet)
{
    canvas.setText(TextSize::Heading, true);
    canvas.text(left, top + 12.0, sheetTitle + u"（续）"_s);
    canvas.setText(TextSize::Table, false, palette::muted);
    const QString tag = sheet.identification.tag.isEmpty()
        ? QString()
        : quantity(QuantityId::tag).sheetName.toString() + u"："_s + sheet.identification.tag;
    canvas.fittedText(QRectF(left + contentWidth / 2, top + 3, contentWidth / 2, 12),
        Qt::AlignRight | Qt::AlignVCenter, tag);
    canvas.line(left, top + 17.0, right, top + 17.0, palette::ink, 0.6);
    return top + 25.0;
}

double paintBasis(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    for (const QString& line : sheet.basis)
        y = paintParagraph(canvas, y, TextSize::Small, false, palette::muted, line);
    return y + 6.0;
}

double paintInputs(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("一、输入数据"));
    const double rowHeight = 13.0;
    const double blockWidth = contentWidth / 2 - 6;
    const qsizetype perColumn = (sheet.inputs.size() + 1) / 2;
    for (qsizetype i = 0; i < sheet.inputs.size(); ++i) {
        const SheetInputLine& line = sheet.inputs[i];
        const double x = left + (i < perColumn ? 0.0 : blockWidth + 12);
        const double rowTop = y + rowHeight * static_cast<double>(i % perColumn);
        const double baseline = rowTop + 9.5;
        canvas.setText(TextSize::Body);
        canvas.fittedText(
            QRectF(x, rowTop, 86, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line.caption);
        canvas.setText(TextSize::Body, false, palette::muted);
        canvas.text(x + 88, baseline, line.symbol);
        // A field left blank is marked where a check then cannot be made; the model, the height
        // at solid and the requirement's default are no such fault.
        const bool unreadable = !line.note.isEmpty() && line.quantity != QuantityId::Treq
            && line.quantity != QuantityId::A && line.quantity != QuantityId::Hs;
        canvas.setText(TextSize::Body, false, unreadable ? palette::cannotCheck : palette::ink);
        canvas.fittedText(QRectF(x + 122, rowTop, blockWidth - 122, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter, line.shown);
        canvas.line(x, baseline + 3.2, x + blockWidth, baseline + 3.2, palette::faint, 0.3);
    }
    y += rowHeight * static_cast<double>(perColumn) + 8.0;
    if (!sheet.unitsNote.isEmpty())
        y = paintParagraph(canvas, y - 4.0, TextSize::Small, false, palette::muted, sheet.unitsNote)
            + 6.0;
    return y;
}

double paintResults(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("二、计算过程"));
    const double indent = 84.0;
    const double lineStep = 12.5;
    const double available = contentWidth - indent;
    for (const SheetResultLine& line : sheet.resultLines) {
        const QString value = u" = "_s + line.shown;
        const QString head = line.symbol + u" = "_s + line.formula;
        const QString put = u" = "_s + line.substituted;
        canvas.setText(TextSize::Body, false, palette::muted);
        canvas.fittedText(
            QRectF(left, y, indent - 4, lineStep), Qt::AlignLeft | Qt::AlignVCenter, line.caption);
        canvas.setText(TextSize::Body);
        if (canvas.width(head + put + value) <= available) {
            double x = left + indent;
            x += canvas.text(x, y + 9.0, head + put);
            canvas.setText(TextSize::Body, true);
            canvas.text(x, y + 9.0, value);
            y += lineStep;
            continue;
        }
        // Too long for one line: the formula, then its values and result beneath it, drawn
        // smaller where they would run past the margin.
        canvas.text(left + indent, y + 9.0, head);
        y += lineStep;
        const double x = left + indent + canvas.width(line.symbol);
        if (canvas.width(put + value) <= right - x) {
            const double advance = canvas.text(x, y + 9.0, put);
            canvas.setText(TextSize::Body, true);
            canvas.text(x + advance, y + 9.0, value);
        } else {
            canvas.fittedText(
                QRectF(x, y, right - x, lineStep), Qt::AlignLeft | Qt::AlignVCenter, put + value);
        }
        y += lineStep;
    }
    y += 2.0;
    if (!sheet.workingRange.isEmpty())
        y = paintParagraph(
            canvas, y, TextSize::Body, true, palette::cannotCheck, sheet.workingRange);
    return paintParagraph(canvas, y, TextSize::Small, false, palette::muted, sheet.precisionNote)
        + 6.0;
}

struct Column {
    QString title;
    double width;
};

const std::array<Column, 7> checkColumns { {
    { u"校核项目"_s, 92 },
    { u"条件"_s, 60 },
    { u"计算值"_s, 80 },
    { u"限值"_s, 80 },
    { u"类别"_s, 22 },
    { u"结论"_s, 34 },
    { u"说明"_s, contentWidth - 368 },
} };
constexpr double cellPad = 3.0;
const QString holdingInputsTitle = u"输入数据在适用范围内"_s;
// The title and the condition wrap; the values, the level and the verdict are fitted.
constexpr std::size_t wrappedCheckColumns = 2;
using CheckCells = std::array<QString, 6>;

// One size per column of the checks' table: that at which its widest cell fits.
std::array<double, 6> checkColumnScales(PageCanvas& canvas, std::span<const CheckCells> rows)
{
    std::array<double, 6> scales {};
    scales.fill(1.0);
    for (std::size_t i = wrappedCheckColumns; i < scales.size(); ++i) {
        QStringList texts;
        for (const CheckCells& row : rows)
            texts << row[i];
        canvas.setText(TextSize::Table, i == 5);
        scales[i] = canvas.columnScale(checkColumns[i].width - cellPad, texts);
    }
    return scales;
}

// The inputs' ranges that hold, in one row: their conditions across the condition and value
// columns.
double paintHoldingInputs(PageCanvas& canvas, double y, const QStringList& conditions)
{
    canvas.setText(TextSize::Table);
    const double spanned = checkColumns[1].width + checkColumns[2].width + checkColumns[3].width;
    const QString joined = conditions.join(u"，"_s);
    double height = std::max(12.0, canvas.wrappedHeight(spanned - cellPad, joined) + 3.5);
    height = std::max(
        height, canvas.wrappedHeight(checkColumns[0].width - cellPad, holdingInputsTitle) + 3.5);
    double x = left;
    canvas.textIn(QRectF(x + cellPad, y + 0.5, checkColumns[0].width - cellPad, height - 1),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, holdingInputsTitle);
    x += checkColumns[0].width;
    canvas.textIn(QRectF(x + cellPad, y + 1.6, spanned - cellPad, height),
        Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, joined);
    x += spanned;
    canvas.text(x + cellPad, y + 8.5, levelText(CheckLevel::Requirement));
    x += checkColumns[4].width;
    canvas.setText(TextSize::Table, true, palette::verdictColour(Verdict::Holds));
    canvas.text(x + cellPad, y + 8.5, verdictText(Verdict::Holds));
    x += checkColumns[5].width;
    canvas.setText(TextSize::Table, false, palette::muted);
    canvas.text(x + cellPad, y + 8.5, u"以上各项均满足"_s);
    y += height;
    canvas.line(left, y, right, y, palette::faint, 0.4);
    return y;
}

// One row of the checks' table: its cells kept within their columns, its reason wrapped.
double paintCheckRow(PageCanvas& canvas, double y, const CheckCells& cells, const QString& reason,
    Verdict verdict, const std::array<double, 6>& scales)
{
    canvas.setText(TextSize::Table);
    const double reasonWidth = checkColumns[6].width - 2 * cellPad;
    double height = std::max(12.0, canvas.wrappedHeight(reasonWidth, reason) + 3.5);
    // A title or condition too long for its column wraps at the table's size, as the reason does,
    // so that each column keeps one size (its cells stay readable rather than the smallest).
    for (std::size_t i = 0; i < wrappedCheckColumns; ++i)
        height = std::max(
            height, canvas.wrappedHeight(checkColumns[i].width - cellPad, cells[i]) + 3.5);
    // A value too wide for its column takes two lines rather than running into the next.
    for (std::size_t i = 2; i < 4; ++i)
        if (canvas.width(cells[i]) * scales[i] > checkColumns[i].width - cellPad)
            height = std::max(height, 20.0);
    double x = left;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool isVerdict = i == 5;
        canvas.setText(
            TextSize::Table, isVerdict, isVerdict ? palette::verdictColour(verdict) : palette::ink);
        const QRectF cell(x + cellPad, y + 0.5, checkColumns[i].width - cellPad, height - 1);
        if (i < wrappedCheckColumns)
            canvas.textIn(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, cells[i]);
        else
            canvas.fittedText(cell, Qt::AlignVCenter | Qt::AlignLeft, cells[i], scales[i]);
        x += checkColumns[i].width;
    }
    canvas.setText(TextSize::Table, false, palette::muted);
    canvas.textIn(QRectF(x + cellPad, y + 1.6, reasonWidth, height),
        Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, reason);
    y += height;
    canvas.line(left, y, right, y, palette::faint, 0.4);
    return y;
}

double paintChecks(PageCanvas& canvas, double y, const CalculationSheet& sheet)
{
    y = paintHeading(canvas, y, QStringLiteral("三、校核"));
    if (!sheet.loadBasis.isEmpty())
        y = paintParagraph(canvas, y, TextSize::Table, false, palette::muted, sheet.loadBasis)
            + 2.0;
    double x = left;
    canvas.fill(QRectF(left, y, contentWidth, 13), palette::tableHead);
    canvas.setText(TextSize::Table, true);
    for (const Column& column : checkColumns) {
        canvas.text(x + cellPad, y + 9.3, column.title);
        x += column.width;
    }
    y += 13;
    // The inputs' ranges that hold are listed in one row; any that does not has a row of its own.
    QStringList holding;
    for (const SheetCheck& check : sheet.checks)
        if (checkRow(check.id).aboutInputs && check.verdict == Verdict::Holds)
            holding << check.condition;
    QList<const SheetCheck*> shown;
    QList<CheckCells> cells;
    for (const SheetCheck& check : sheet.checks) {
        if (checkRow(check.id).aboutInputs && check.verdict == Verdict::Holds)
            continue;
        shown << &check;
        cells << CheckCells { check.title, check.condition, check.left, check.right,
            levelText(check.level), verdictText(check.verdict) };
    }
    const std::array<double, 6> scales = checkColumnScales(canvas, cells);
    if (!holding.isEmpty())
        y = paintHoldingInputs(canvas, y, holding);
    for (qsizetype i = 0; i < shown.size(); ++i)
        y = paintCheckRow(canvas, y, cells[i], shown[i]->reason, shown[i]->verdict, scales);
    y += 4.0;
    const WorstVerdict worst = worstVerdict(sheet.checks);
    return paintParagraph(
               canvas, y, TextSize::Body, true, palette::conclusionColour(worst), sheet.conclusion)
        + 6.0;
}

// Where the curve's section put its plot, and where what follows it may start.
struct CurveSection {
    QRectF plot;
    double bottom; // below the plot's axis labels and the advice beside it
};

// The plot takes the rest of the page below the checks, up to plotTallest; beside it the damping
// it is drawn for, what to change next, and why a point is missing.
// The plot reaches down to `bottom` at most, so that what must follow it on the page has room.
CurveSection paintCurveSection(
    PageCanvas& canvas, double y, const CalculationSheet& sheet, double bottom = plotBottom)
{
    y = paintHeading(canvas, y, QStringLiteral("四、传递率曲线与调整建议"));
    const QRectF plot(plotLeft, y + 14.0, plotWidth, std::min(bottom - (y + 14.0), plotTallest));
    if (canvas.drawing())
        paintCurve(canvas, sheet.curve, plot);

    const double x = plot.right() + 18.0;
    const double width = right - x;
    double textTop = plot.top() - 4.0;
    auto paragraph = [&](TextSize size, bool bold, const QColor& colour, const QString& text) {
        canvas.setText(size, bold, colour);
        const double height = canvas.wrappedHeight(width, text);
        canvas.textIn(QRectF(x, textTop, width, height + 2),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        textTop += height + 5.0;
    };
    paragraph(TextSize::Body, true, palette::ink,
        u"曲线"_s + sheetNameAndSymbol(quantity(QuantityId::D)) + u" = "_s
            + sheet.input(QuantityId::D).valueText);
    textTop += 4.0;
    paragraph(TextSize::Body, true, palette::ink, QStringLiteral("达到目标隔振效率所需刚度"));
    for (const StiffnessForTarget& target : sheet.stiffnessTargets) {
        const bool limited = target.limitK && !target.beyondWorkingRange;
        paragraph(TextSize::Table, limited, limited ? palette::ink : palette::cannotCheck,
            target.isRequirement ? u"设计要求 "_s + target.headline : target.headline);
        if (!target.detail.isEmpty()) {
            textTop -= 4.0;
            paragraph(TextSize::Table, false, palette::muted, target.detail);
        }
    }
    paragraph(TextSize::Small, false, palette::muted,
        QStringLiteral(
            "按相同荷载、弹簧数量与阻尼比，在所注转速（有最低转速时取最低转速）下、λ > √2 "
            "一侧反算；所列限值代回计算即满足目标，且不超出 δmax。"));
    if (!sheet.curve.note.isEmpty())
        paragraph(TextSize::Table, false, palette::cannotCheck, sheet.curve.note);
    // The λ axis's labels and title take what plotBottom leaves below the plot.
    return { plot, std::max(plot.bottom() + (footerRule - plotBottom), textTop) + 4.0 };
}

// The columns of the selection's table: the mark, the model, W/Wo, δ, T, the lowest λi among the
// rigid body's modes where the set asks for them, and the verdict.
constexpr double modesColumnWidth = 44.0;
QList<Column> selectionColumns(const SheetSelection& selection)
{
    const bool modes = !selection.modesHeading.isEmpty();
    QList<Column> columns { { u""_s, 44 }, { u"型号"_s, 110 }, { selection.loadShareHeading, 50 },
        { selection.deflectionHeading, 50 }, { selection.efficiencyHeading, 56 } };
    if (modes)
        columns << Column { selection.modesHeading, modesColumnWidth };
    columns << Column { u"结论"_s, contentWidth - 310 - (modes ? modesColumnWidth : 0.0) };
    return columns;
}

// The figures of the selection's table stand right-aligned, the texts left.
int selectionAlignment(qsizetype column, qsizetype columns)
{
    const bool figure = column >= 2 && column + 1 < columns;
    return figure ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
}

QString selectionMark(const SheetSelectionLine& line)
{
    if (line.recommended && line.inUse)
        return QStringLiteral("推荐·选用");
    if (line.recommended)
        return QStringLiteral("推荐");
    return line.inUse ? QStringLiteral("选用") : QString();
}

// 弹簧选型: the catalogue, the target and the count, what the choice rests on, the candidates
// in the rule's order with the chosen ones marked, the rule and the outcome.
double paintSelection(
    PageCanvas& canvas, double y, const SheetSelection& selection, const QString& heading)
{
    y = paintHeading(canvas, y, heading);
    y = paintParagraph(canvas, y, TextSize::Body, false,
        selection.example ? palette::cannotCheck : palette::ink, selection.catalogue);
    y = paintParagraph(canvas, y, TextSize::Body, false, palette::ink, selection.summary);
    for (const QString& note : selection.notes)
        y = paintParagraph(canvas, y, TextSize::Table, false, palette::muted, note);
    y += 3.0;

    const QList<Column> columns = selectionColumns(selection);
    const bool modes = !selection.modesHeading.isEmpty();
    const double rowHeight = 13.0;
    canvas.fill(QRectF(left, y, contentWidth, rowHeight), palette::tableHead);
    canvas.setText(TextSize::Table, true);
    double x = left;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        canvas.fittedText(
            QRectF(x + cellPad, y + 0.5, columns[i].width - 2 * cellPad, rowHeight - 1),
            selectionAlignment(i, columns.size()), columns[i].title);
        x += columns[i].width;
    }
    y += rowHeight;
    auto cellsOf = [modes](const SheetSelectionLine& line) {
        QStringList cells { selectionMark(line), line.model, line.loadShare, line.deflection,
            line.efficiency };
        if (modes)
            cells << (line.lowestModeRatio.isEmpty() ? u"—"_s : line.lowestModeRatio);
        cells << line.verdict;
        return cells;
    };
    // One size per column but the verdict's, which wraps; the marked rows' bold mark and model set
    // the size of theirs.
    QList<double> scales;
    for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
        QStringList texts;
        for (const SheetSelectionLine& line : selection.lines)
            texts << cellsOf(line)[i];
        canvas.setText(TextSize::Table, i < 2);
        scales << canvas.columnScale(columns[i].width - 2 * cellPad, texts);
    }
    for (const SheetSelectionLine& line : selection.lines) {
        const QStringList cells = cellsOf(line);
        const bool marked = line.recommended || line.inUse;
        // The verdict wraps onto as many lines as its reason takes; the other cells stay on one.
        const double verdictWidth = columns.back().width - 2 * cellPad;
        canvas.setText(TextSize::Table);
        const double height
            = std::max(rowHeight, canvas.wrappedHeight(verdictWidth, line.verdict) + 3.5);
        x = left;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const bool isVerdict = i + 1 == cells.size();
            canvas.setText(TextSize::Table, marked && i < 2,
                isVerdict ? palette::verdictColour(line.qualifies ? Verdict::Holds : Verdict::Fails)
                          : palette::ink);
            const QRectF cell(x + cellPad, y + 0.5, columns[i].width - 2 * cellPad, height - 1);
            if (isVerdict)
                canvas.textIn(QRectF(cell.left(), y + 1.6, cell.width(), height),
                    Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, cells[i]);
            else
                canvas.fittedText(cell, selectionAlignment(i, cells.size()), cells[i], scales[i]);
            x += columns[i].width;
        }
        y += height;
        canvas.line(left, y, right, y, palette::faint, 0.4);
    }
    y += 4.0;
    y = paintParagraph(canvas, y, TextSize::Small, false, palette::muted, selection.rule);
    y = paintParagraph(canvas, y, TextSize::Body, true,
        palette::verdictColour(selection.qualifying > 0 ? Verdict::Holds : Verdict::Fails),
        selection.outcome);
    return y + 6.0;
}

// Where a section that runs past the foot of its page goes on: the next page, below its head.
class SectionPages {
public:
    virtual ~SectionPages() = default;
    // Begins the next page on the same canvas; where its content starts.
    virtual double nextPage() = 0;
};

// The table of the supports beside their plan: its columns, from tableLeft to the right margin.
constexpr double supportPlanWidth = 224.0;
constexpr double supportRowHeight = 11.0;
using SupportColumns = std::array<Column, 8>;
using SupportCells = std::array<QString, 8>;

SupportColumns supportColumns(double tableLeft)
{
    return { {
        { u"号"_s, 16 },
        { headingWithUnit(u"x"_s, QuantityId::Lx), 33 },
        { headingWithUnit(u"y"_s, QuantityId::Ly), 33 },
        { headingWithUnit(u"Pi"_s, QuantityId::heaviestSupport), 40 },
        { headingWithUnit(u"Pi"_s, forceUnit()), 34 },
        { headingWithUnit(u"δi"_s, QuantityId::deepestSupport), 34 },
        { headingWithUnit(u"Pi/Wo"_s, QuantityId::loadShare), 38 },
        { u""_s, right - tableLeft - 228 },
    } };
}

SupportCells supportCells(const SupportLine& line)
{
    return { QString::number(line.number), line.x, line.y, line.load, line.force, line.deflection,
        line.share, line.overloaded ? verdictText(Verdict::Fails) : verdictText(Verdict::Holds) };
}

// One size per column for the supports' rows, on every page they take; the bold head fits on its
// own.
std::array<double, 8> supportColumnScales(
    PageCanvas& canvas, const SheetSupports& supports, const SupportColumns& columns)
{
    std::array<double, 8> scales {};
    for (std::size_t i = 0; i < scales.size(); ++i) {
        QStringList texts;
        for (const SupportLine& line : supports.lines)
            texts << supportCells(line)[i];
        canvas.setText(TextSize::Table);
        scales[i] = canvas.columnScale(columns[i].width - 4, texts);
    }
    return scales;
}

// One row of the supports' table, the head's in bold at full size; where the next row starts.
double paintSupportRow(PageCanvas& canvas, double rowTop, double tableLeft,
    const SupportColumns& columns, const std::array<double, 8>& scales, const SupportCells& cells,
    bool bold, const QColor& colour)
{
    double x = tableLeft;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool verdict = i + 1 == cells.size();
        canvas.setText(TextSize::Table, bold, verdict ? colour : palette::ink);
        const int alignment = (i == 0 || verdict ? int(Qt::AlignLeft) : int(Qt::AlignRight))
            | int(Qt::AlignVCenter);
        canvas.fittedText(QRectF(x + 2, rowTop + 0.5, columns[i].width - 4, supportRowHeight - 1),
            alignment, cells[i], bold ? 1.0 : scales[i]);
        x += columns[i].width;
    }
    rowTop += supportRowHeight;
    canvas.line(tableLeft, rowTop, right, rowTop, palette::faint, 0.3);
    return rowTop;
}

double paintSupportHead(PageCanvas& canvas, double rowTop, double tableLeft,
    const SupportColumns& columns, const std::array<double, 8>& scales)
{
    canvas.fill(QRectF(tableLeft, rowTop, right - tableLeft, supportRowHeight), palette::tableHead);
    return paintSupportRow(canvas, rowTop, tableLeft, columns, scales,
        { columns[0].title, columns[1].title, columns[2].title, columns[3].title, columns[4].title,
            columns[5].title, columns[6].title, QString() },
        true, palette::ink);
}

// The plan on the left, the table on its right, the table going on over the pages `more` gives
// where it runs past the foot of this one, its head repeated on each; where what follows starts.
double paintSupportsTable(
    PageCanvas& canvas, double y, const SheetSupports& supports, SectionPages* more)
{
    const double tableLeft = left + supportPlanWidth + 14.0;
    const SupportColumns columns = supportColumns(tableLeft);
    const double tableHeight = supportRowHeight * static_cast<double>(supports.lines.size() + 1);
    const double planHeight = std::clamp(tableHeight, 170.0, 240.0);
    if (canvas.drawing())
        paintSupportPlan(
            canvas, supports.points, supports.loads, QRectF(left, y, supportPlanWidth, planHeight));
    const std::array<double, 8> scales = supportColumnScales(canvas, supports, columns);
    double rowTop = paintSupportHead(canvas, y, tableLeft, columns, scales);
    bool onFirstPage = true;
    for (const SupportLine& line : supports.lines) {
        if (more && rowTop + supportRowHeight > contentBottom) {
            rowTop = paintSupportHead(canvas, more->nextPage(), tableLeft, columns, scales);
            onFirstPage = false;
        }
        rowTop = paintSupportRow(canvas, rowTop, tableLeft, columns, scales, supportCells(line),
            false, line.overloaded ? palette::fails : palette::holds);
    }
    return (onFirstPage ? std::max(y + planHeight, rowTop) : rowTop) + 6.0;
}

// What follows the supports' table, each paragraph on the next page where it would run past this
// one; where the section ends.
double paintSupportsNotes(
    PageCanvas& canvas, double y, const SheetSupports& supports, SectionPages* more)
{
    auto paragraph = [&](TextSize size, bool bold, const QColor& colour, const QString& text) {
        if (more) {
            canvas.setText(size, bold, colour);
            if (y + canvas.wrappedHeight(contentWidth, text) + 2.0 > contentBottom)
                y = more->nextPage();
        }
        y = paintParagraph(canvas, y, size, bold, colour, text);
    };
    if (!supports.problem.isEmpty())
        paragraph(TextSize::Body, true, palette::fails, supports.problem);
    for (const QString& text : { supports.extremes, supports.eccentricity })
        if (!text.isEmpty())
            paragraph(TextSize::Table, false, palette::ink, text);
    paragraph(TextSize::Small, false, palette::muted, supports.assumption);
    return y + 6.0;
}

// The loads support by support: the layout it rests on, the plan to scale with each support's load
// beside it, the table of the supports, the heaviest and lightest, the eccentricity, and the model.
// Where it runs past the foot of the page, and `more` gives more pages, the table goes on over the
// pages it needs, its head repeated on each, and what follows it on the page where it ends; no row
// is cut. Measured (without `more`) it takes the height it would on a page without end.
double paintSupportsSection(PageCanvas& canvas, double y, const SheetSupports& supports,
    const QString& heading, SectionPages* more)
{
    y = paintHeading(canvas, y, heading);
    for (const QString& line : supports.layout)
        y = paintParagraph(canvas, y, TextSize::Table, false, palette::ink, line);
    y += 4.0;
    if (!supports.problem.isEmpty() && !supports.loads.hasCentres()) {
        y = paintParagraph(canvas, y, TextSize::Body, true, palette::cannotCheck,
            u"无法求各支座荷载："_s + supports.problem);
        return paintParagraph(
                   canvas, y, TextSize::Small, false, palette::muted, supports.assumption)
            + 6.0;
    }
    y = paintSupportsTable(canvas, y, supports, more);
    return paintSupportsNotes(canvas, y, supports, more);
}

// 计算 / 校对 / 审核: one row each, the name where the data give one, and a cell to sign and one to
// date by hand.
struct Signatories {
    QString calculatedBy;
    QString checkedBy;
    QString approvedBy;
};
constexpr double signatureRowHeight = 16.0;

double paintSignatureBlock(PageCanvas& canvas, double y, const Signatories& names)
{
    const std::array<std::pair<QString, QString>, 3> rows { {
        { u"计算"_s, names.calculatedBy },
        { u"校对"_s, names.checkedBy },
        { u"审核"_s, names.approvedBy },
    } };
    constexpr double roleWidth = 40.0;
    constexpr double nameWidth = 130.0;
    constexpr double labelWidth = 34.0;
    const double handWidth = (contentWidth - roleWidth - nameWidth - 2 * labelWidth) / 2;
    const std::array<double, 6> widths { roleWidth, nameWidth, labelWidth, handWidth, labelWidth,
        handWidth };
    for (const auto& [role, name] : rows) {
        double x = left;
        const std::array<QString, 6> cells { role, name, u"签名"_s, QString(), u"日期"_s,
            QString() };
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRectF cell(x, y, widths[i], signatureRowHeight);
            const bool label = i == 0 || i == 2 || i == 4;
            if (label)
                canvas.fill(cell.adjusted(0.2, 0.2, -0.2, -0.2), palette::tableHead);
            canvas.frame(cell, palette::rule, 0.4);
            canvas.setText(TextSize::Table, false, label ? palette::muted : palette::ink);
            canvas.fittedText(cell.adjusted(cellPad, 0.5, -cellPad, -0.5),
                Qt::AlignLeft | Qt::AlignVCenter, cells[i]);
            x += widths[i];
        }
        y += signatureRowHeight;
    }
    return y + 6.0;
}

// Lays the sections of a sheet out page after page.
class SheetFlow : public SectionPages {
public:
    SheetFlow(SheetPages& pages, const CalculationSheet& sheet)
        : pages_(pages)
        , sheet_(sheet)
    {
        startPage();
    }

    // A section, on this page below the last one if it fits, else at the head of the next.
    void add(const std::function<double(PageCanvas&, double)>& section)
    {
        PageCanvas measuring = canvas_->measuring();
        const double height = section(measuring, 0.0);
        if (y_ + height > contentBottom && !atHeadOfPage())
            startPage();
        y_ = section(*canvas_, y_);
    }

    // A section that goes on over the pages it needs where it is taller than what a page leaves.
    void addRunning(const std::function<double(PageCanvas&, double, SectionPages*)>& section)
    {
        PageCanvas measuring = canvas_->measuring();
        const double height = section(measuring, 0.0, nullptr);
        if (y_ + height > contentBottom && !atHeadOfPage())
            startPage();
        y_ = section(*canvas_, y_, this);
    }

    double nextPage() override
    {
        startPage();
        return y_;
    }

    // The curve section, which takes what is left of a page, at least curveSectionLeast, less
    // `reserve` for what must follow it on the same page.
    QRectF addCurve(double reserve = 0.0)
    {
        if (plotBottom - reserve - y_ < curveSectionLeast && !atHeadOfPage())
            startPage();
        const CurveSection curve = paintCurveSection(*canvas_, y_, sheet_, plotBottom - reserve);
        y_ = curve.bottom;
        curvePage_ = pageCount_;
        return curve.plot;
    }

    int pages() const { return pageCount_; }
    int curvePage() const { return curvePage_; }

private:
    bool atHeadOfPage() const { return y_ <= headBottom_; }

    void startPage()
    {
        canvas_.emplace(pages_.nextPage());
        ++pageCount_;
        if (const PageFooter footer = pages_.footer(); footer.drawn)
            paintFooter(*canvas_, footer, sheet_.identification.tag);
        y_ = pageCount_ == 1 ? paintTitle(*canvas_, sheet_)
                             : paintContinuationHead(*canvas_, sheet_);
        headBottom_ = y_;
    }

    SheetPages& pages_;
    const CalculationSheet& sheet_;
    std::optional<PageCanvas> canvas_;
    int pageCount_ = 0;
    int curvePage_ = 1;
    double y_ = top;
    double headBottom_ = top;
};

// Pages that are only measured, to count them.
class CountedPages : public SheetPages {
public:
    explicit CountedPages(PageTypesetter& typesetter)
        : typesetter_(typesetter)
    {
    }
    PageCanvas nextPage() override
    {
        ++count_;
        return PageCanvas(typesetter_);
    }
    PageFooter footer() const override { return { {}, count_, count_ }; }

private:
    PageTypesetter& typesetter_;
    int count_ = 0;
};

} // namespace

void paintFooter(PageCanvas& canvas, const PageFooter& footer, const QString& middle)
{
    canvas.line(left, footerRule, right, footerRule, palette::rule, 0.5);
    canvas.setText(TextSize::Small, false, palette::muted);
    const double baseline = footerRule + 11.0;
    canvas.text(left, baseline, footer.program);
    canvas.fittedText(
        QRectF(left + 120, footerRule + 3, contentWidth - 240, 11), Qt::AlignHCenter, middle);
    const QString page = u"第 "_s + QString::number(footer.pageNumber) + u" 页 / 共 "_s
        + QString::number(footer.pageCount) + u" 页"_s;
    canvas.text(right - canvas.width(page), baseline, page);
}

QString summaryFooterText()
{
    return QStringLiteral("汇总");
}

double paintHeading(PageCanvas& canvas, double y, const QString& heading)
{
    canvas.setText(TextSize::Heading, true);
    canvas.text(left, y + 11.0, heading);
    canvas.line(left, y + 15.0, right, y + 15.0, palette::ink, 0.6);
    return y + 21.0;
}

double paintParagraph(PageCanvas& canvas, double y, TextSize size, bool bold, const QColor& colour,
    const QString& text)
{
    canvas.setText(size, bold, colour);
    const double height = canvas.wrappedHeight(contentWidth, text);
    canvas.textIn(QRectF(left, y, contentWidth, height + 2),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return y + height + 2.0;
}

SheetLayout paintSheet(SheetPages& pages, const CalculationSheet& sheet)
{
    SheetFlow flow(pages, sheet);
    flow.add([&](PageCanvas& canvas, double y) { return paintBasis(canvas, y, sheet); });
    flow.add([&](PageCanvas& canvas, double y) { return paintInputs(canvas, y, sheet); });
    flow.add([&](PageCanvas& canvas, double y) { return paintResults(canvas, y, sheet); });
    flow.add([&](PageCanvas& canvas, double y) { return paintChecks(canvas, y, sheet); });
    // The sections after the curve are numbered as a sheet has them: the supports' loads, the
    // rigid body's modes on those supports, then the spring chosen for the heaviest of them.
    const std::array<QString, 3> numbers { u"五、"_s, u"六、"_s, u"七、"_s };
    std::size_t next = 0;
    // Each section after the curve, and whether it goes on over the pages it needs.
    struct After {
        std::function<double(PageCanvas&, double, SectionPages*)> paint;
        bool running;
    };
    std::vector<After> after;
    if (sheet.supports)
        after.push_back({ [&, heading = numbers[next++] + u"支座荷载"_s](
                              PageCanvas& canvas, double y, SectionPages* more) {
                             return paintSupportsSection(canvas, y, *sheet.supports, heading, more);
                         },
            true });
    if (sheet.modes)
        after.push_back({ [&, heading = numbers[next++] + u"刚体振动（六自由度）"_s](
                              PageCanvas& canvas, double y, SectionPages*) {
                             return paintModesSection(canvas, y, *sheet.modes, heading);
                         },
            false });
    if (sheet.selection)
        after.push_back(
            { [&, heading = numbers[next++] + u"弹簧选型"_s](PageCanvas& canvas, double y,
                  SectionPages*) { return paintSelection(canvas, y, *sheet.selection, heading); },
                false });
    // The signature rows end the sheet, kept on the page of its last section rather than alone.
    const auto signatures = [&sheet](PageCanvas& canvas, double y) {
        const SheetIdentification& id = sheet.identification;
        return paintSignatureBlock(
            canvas, y + 4.0, { id.calculatedBy, id.checkedBy, id.approvedBy });
    };
    const double signaturesHeight = 4.0 + 3 * signatureRowHeight + 6.0;
    const QRectF plot = flow.addCurve(after.empty() ? signaturesHeight : 0.0);
    auto addSection = [&flow](const After& section) {
        if (section.running)
            flow.addRunning(section.paint);
        else
            flow.add([&section](PageCanvas& canvas, double y) {
                return section.paint(canvas, y, nullptr);
            });
    };
    if (after.empty()) {
        flow.add(signatures);
    } else {
        for (std::size_t i = 0; i + 1 < after.size(); ++i)
            addSection(after[i]);
        // A last section that runs over pages leaves the signature rows where it ends, or at the
        // head of the next page where that one has no room left for them.
        flow.addRunning([&](PageCanvas& canvas, double y, SectionPages* more) {
            y = after.back().paint(canvas, y, more);
            if (more && y + signaturesHeight > contentBottom)
                y = more->nextPage();
            return signatures(canvas, y);
        });
    }
    return { flow.pages(), plot, flow.curvePage() };
}

SheetLayout measureSheet(PageTypesetter& typesetter, const CalculationSheet& sheet)
{
    CountedPages pages(typesetter);
    return paintSheet(pages, sheet);
}

int summaryPageCount(qsizetype lines)
{
    return static_cast<int>((lines + summaryLinesPerPage - 1) / summaryLinesPerPage);
}

bool summaryHasModes(std::span<const SheetSummaryLine> lines)
{
    return std::any_of(lines.begin(), lines.end(),
        [](const SheetSummaryLine& line) { return line.lowestModeRatio.has_value(); });
}

namespace {

constexpr double summaryRowHeight = 15.0;

// With the modes' column the names and loads give it room; 结论 has room for 满足要求（有 2
// 条建议）.
QList<Column> summaryColumns(bool withModes)
{
    auto heading
        = [](QuantityId id) { return headingWithUnit(quantity(id).sheetSymbol.toString(), id); };
    const double narrower = withModes ? 1.0 : 0.0;
    QList<Column> columns {
        { u"序号"_s, 22 },
        { quantity(QuantityId::tag).sheetName.toString(), 52 - 4 * narrower },
        { quantity(QuantityId::equipmentName).sheetName.toString(), 62 - 14 * narrower },
        { heading(QuantityId::W) + u" / "_s + forceUnit().toString(), 60 - 4 * narrower },
        { heading(QuantityId::heaviestSupport), 44 - 4 * narrower },
        { heading(QuantityId::delta), 34 },
        { heading(QuantityId::fo), 34 },
        { heading(QuantityId::lambda), 34 },
        { heading(QuantityId::T), 34 },
        { heading(QuantityId::TAtLowestSpeed), 40 },
    };
    if (withModes)
        columns << Column { heading(QuantityId::lowestModeRatio), 38 };
    columns << Column { u"结论"_s, contentWidth - 416 - 12 * narrower };
    return columns;
}

// Numbers stand right-aligned under right-aligned headings.
int summaryAlignment(qsizetype column, qsizetype columns)
{
    if (column >= 3 && column + 1 < columns)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The sheets' values of one field, each value once, in their order.
QString gathered(std::span<const SheetSummaryLine> lines, QString SheetSummaryLine::*field)
{
    QStringList values;
    for (const SheetSummaryLine& line : lines)
        if (!(line.*field).isEmpty() && !values.contains(line.*field))
            values << line.*field;
    return values.join(u"、"_s);
}

// The sheets' project and date above the table; where the table starts.
double paintSummaryHead(PageCanvas& canvas, double y, std::span<const SheetSummaryLine> lines)
{
    const std::array<std::pair<QuantityId, QString SheetSummaryLine::*>, 2> head { {
        { QuantityId::projectName, &SheetSummaryLine::projectName },
        { QuantityId::date, &SheetSummaryLine::date },
    } };
    for (std::size_t i = 0; i < head.size(); ++i) {
        const double cellWidth = i == 0 ? contentWidth * 0.7 : contentWidth * 0.3;
        const double x = i == 0 ? left : left + contentWidth * 0.7;
        const QRectF cell(x, y, cellWidth, signatureRowHeight);
        canvas.frame(cell, palette::rule, 0.4);
        canvas.fill(QRectF(x + 0.2, y + 0.2, 46, signatureRowHeight - 0.4), palette::tableHead);
        canvas.setText(TextSize::Table, false, palette::muted);
        canvas.fittedText(QRectF(x + 4, y + 0.5, 42, signatureRowHeight - 1),
            Qt::AlignLeft | Qt::AlignVCenter, quantity(head[i].first).sheetName.toString());
        canvas.setText(TextSize::Table);
        canvas.fittedText(QRectF(x + 50, y + 0.5, cellWidth - 53, signatureRowHeight - 1),
            Qt::AlignLeft | Qt::AlignVCenter, gathered(lines, head[i].second));
    }
    return y + signatureRowHeight + 8.0;
}

// The table's head row; where the first sheet's row starts.
double paintSummaryHeadings(PageCanvas& canvas, double y, const QList<Column>& columns)
{
    canvas.fill(QRectF(left, y, contentWidth, summaryRowHeight), palette::tableHead);
    canvas.setText(TextSize::Table, true);
    double x = left;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        canvas.fittedText(QRectF(x + 3, y + 0.5, columns[i].width - 8, summaryRowHeight - 1),
            summaryAlignment(i, columns.size()), columns[i].title);
        x += columns[i].width;
    }
    return y + summaryRowHeight;
}

// One sheet's cells, numbered `number`.
QStringList summaryCells(const SheetSummaryLine& line, qsizetype number, bool withModes)
{
    // Outside its working range a spring's λ and T are no figure to judge by.
    auto judged = [&line](const QString& value) {
        return line.outsideWorkingRange ? verdictText(Verdict::CannotCheck) : value;
    };
    const auto force = forceUnitFor(quantity(QuantityId::W).unit);
    const QString load = std::isfinite(line.W) ? printedValue(QuantityId::W, line.W) + u" / "_s
            + readingText(line.W * force->perKilogram, force->decimals)
                                               : printedValue(QuantityId::W, line.W);
    QStringList cells { QString::number(number), line.tag, line.equipmentName, load,
        line.heaviestSupport ? printedValue(QuantityId::heaviestSupport, *line.heaviestSupport)
                             : u"—"_s,
        printedValue(QuantityId::delta, line.delta), printedValue(QuantityId::fo, line.fo),
        judged(printedValue(QuantityId::lambda, line.lambda)),
        judged(printedValue(QuantityId::T, line.T)),
        line.TAtLowestSpeed ? judged(printedValue(QuantityId::TAtLowestSpeed, *line.TAtLowestSpeed))
                            : u"—"_s };
    if (withModes)
        cells << (line.lowestModeRatio
                ? printedValue(QuantityId::lowestModeRatio, *line.lowestModeRatio)
                : u"—"_s);
    cells << worstVerdictText(line.worst);
    return cells;
}

// The sheets' rows, numbered from firstNumber, one size per column, that of its widest cell on the
// page; where the table ends.
double paintSummaryRows(PageCanvas& canvas, double y, std::span<const SheetSummaryLine> lines,
    qsizetype firstNumber, const QList<Column>& columns, bool withModes)
{
    auto cellsOf = [&](std::size_t row) {
        return summaryCells(lines[row], firstNumber + qsizetype(row), withModes);
    };
    QList<double> scales;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QStringList texts;
        for (std::size_t row = 0; row < lines.size(); ++row)
            texts << cellsOf(row)[i];
        canvas.setText(TextSize::Table, i + 1 == columns.size());
        scales << canvas.columnScale(columns[i].width - 8, texts);
    }
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const SheetSummaryLine& line = lines[row];
        const QStringList cells = cellsOf(row);
        double x = left;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const bool verdict = i + 1 == cells.size();
            canvas.setText(TextSize::Table, verdict,
                verdict ? palette::conclusionColour(line.worst) : palette::ink);
            canvas.fittedText(QRectF(x + 3, y + 0.5, columns[i].width - 8, summaryRowHeight - 1),
                summaryAlignment(i, columns.size()), cells[i], scales[i]);
            x += columns[i].width;
        }
        y += summaryRowHeight;
        canvas.line(left, y, right, y, palette::faint, 0.4);
    }
    return y;
}

} // namespace

void paintSummaryPage(PageCanvas& canvas, std::span<const SheetSummaryLine> lines,
    qsizetype firstNumber, const PageFooter& footer, bool withModes)
{
    canvas.setText(TextSize::Title, true);
    const QString title = QStringLiteral("隔振计算汇总表");
    canvas.text(left + contentWidth / 2 - canvas.width(title) / 2, top + 14.0, title);

    const QList<Column> columns = summaryColumns(withModes);
    double y = paintSummaryHead(canvas, top + 26.0, lines);
    y = paintSummaryHeadings(canvas, y, columns);
    paintSummaryRows(canvas, y, lines, firstNumber, columns, withModes);
    // The signature rows stand at the foot of the page, below the longest table it can hold.
    paintSignatureBlock(canvas, contentBottom - 3 * signatureRowHeight - 6.0,
        { gathered(lines, &SheetSummaryLine::calculatedBy),
            gathered(lines, &SheetSummaryLine::checkedBy),
            gathered(lines, &SheetSummaryLine::approvedBy) });
    if (footer.drawn)
        paintFooter(canvas, footer, summaryFooterText());
}
