#pragma once

// Drawing the pages of calculation sheets on a paged device: the PDF writer, a printer, the print
// preview. Pages are laid out in points (1/72 inch) on A4 portrait, whatever the device's
// resolution, with the painter's origin at the top-left corner of the paper.

#include "sheet/calculation_sheet.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <span>

class SheetFont;

struct PageFooter {
    QString program; // the program's name and version
    int pageNumber; // from 1
    int pageCount; // of the whole document
};

inline constexpr QSizeF a4InPoints { 595.0, 842.0 }; // as Qt sizes the page, in whole points

// The sheet of one pump set, on one page. Returns where the transmissibility curve was plotted, in
// points from the paper's top-left corner: below the checks, which take more room when their
// reasons are long.
QRectF paintSheetPage(QPainter& painter, const SheetFont& font, const CalculationSheet& sheet,
    const PageFooter& footer);

// One page of a schedule's summary: at most summaryLinesPerPage lines, numbered from firstNumber.
inline constexpr int summaryLinesPerPage = 40;
void paintSummaryPage(QPainter& painter, const SheetFont& font,
    std::span<const SheetSummaryLine> lines, qsizetype firstNumber, const PageFooter& footer);

// The ranges of the log–log axes that a sheet's curve is plotted on.
struct CurveAxes {
    double lambdaFrom, lambdaTo; // λ at the left and right edges
    double etaFrom, etaTo; // η (%) at the bottom and top edges
};
CurveAxes curveAxes(const TransmissibilityCurve& curve);
