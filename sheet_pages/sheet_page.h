#pragma once

// Drawing the pages of calculation sheets on a paged device: the PDF writer, a printer, the print
// preview. Pages are laid out in points (1/72 inch) on A4 portrait, whatever the device's
// resolution, with the painter's origin at the top-left corner of the paper.

#include "sheet/calculation_sheet.h"
#include "sheet_pages/page_canvas.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <span>

struct PageFooter {
    QString program; // the program's name and version
    int pageNumber; // from 1
    int pageCount; // of the whole document
    // Whether the footer is drawn with the page; a book draws its footers apart, once it has
    // counted its pages.
    bool drawn = true;
};

inline constexpr QSizeF a4InPoints { 595.0, 842.0 }; // as Qt sizes the page, in whole points

// Where the pages of a sheet go: each call begins the next page and gives the canvas to draw it
// on, with the footer it carries. A canvas that only measures counts the pages without drawing.
class SheetPages {
public:
    virtual ~SheetPages() = default;
    virtual PageCanvas nextPage() = 0;
    virtual PageFooter footer() const = 0;
};

// How a sheet was laid out: the pages it took and where its transmissibility curve was plotted
// (on its last page, in points from the paper's top-left corner).
struct SheetLayout {
    int pages;
    QRectF curvePlot;
    int curvePage = 1; // the page of the sheet that holds the curve, from 1
};

// The sheet of one pump set, section after section, on as many pages as it needs: a section that
// would not fit below the one before starts a new page, whose head names the sheet again.
SheetLayout paintSheet(SheetPages& pages, const CalculationSheet& sheet);

// How paintSheet lays the sheet out with the metrics of the typesetter's device, measured without
// drawing; the typesetter keeps what it laid out, which drawing the sheet then takes again.
SheetLayout measureSheet(PageTypesetter& typesetter, const CalculationSheet& sheet);

// One page of a schedule's summary: at most summaryLinesPerPage lines, numbered from firstNumber;
// with a column for the lowest λi among the rigid body's modes where the book has any
// (summaryHasModes of all its lines), so that each of its pages has the same columns.
inline constexpr int summaryLinesPerPage = 40;
void paintSummaryPage(PageCanvas& canvas, std::span<const SheetSummaryLine> lines,
    qsizetype firstNumber, const PageFooter& footer, bool withModes = false);
bool summaryHasModes(std::span<const SheetSummaryLine> lines);
// The pages that a summary of `lines` lines takes: none for none.
int summaryPageCount(qsizetype lines);

// A page's footer, as paintSheet and paintSummaryPage draw it first on each page: a rule, the
// program, `middle` (the set's tag, or 汇总) and the page's number, "第 i 页 / 共 n 页".
void paintFooter(PageCanvas& canvas, const PageFooter& footer, const QString& middle);
// The text of the summary's footers.
QString summaryFooterText();

// The ranges of the log–log axes that a sheet's curve is plotted on.
struct CurveAxes {
    double lambdaFrom, lambdaTo; // λ at the left and right edges
    double etaFrom, etaTo; // η (%) at the bottom and top edges
};
CurveAxes curveAxes(const TransmissibilityCurve& curve);
