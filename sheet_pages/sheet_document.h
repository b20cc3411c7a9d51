#pragma once

// The PDF that sheets are drawn into: A4 portrait, vector, the text embedded as text in the face
// the program ships, at a resolution fine enough that nothing needs rounding to whole dots. A
// document is drawn page by page as the pages come, and numbers its pages in their footers only
// where it is told their count.

#include "sheet/calculation_sheet.h"
#include "sheet_pages/page_canvas.h"
#include "sheet_pages/sheet_page.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <optional>
#include <span>

// The document's own resolution and page, set on a PDF writer.
void setUpSheetPdf(QPdfWriter& pdf);

// A PDF of sheets on a device, page after page: the summary of a schedule, sheets, or pages that
// hold only their footers. A document that is told its page count draws each page's footer with
// it; one that is not leaves the footers out, for a book to draw them once its pages are counted.
class SheetDocument {
public:
    // Begins the document on device, which must be open for writing and outlive the document.
    // The typesetter's device must have the document's resolution.
    SheetDocument(QIODevice& device, PageTypesetter& typesetter, int pageCount = 0);
    ~SheetDocument();
    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;

    // The summary of a schedule, one line per pump set, on as many pages as summaryPageCount
    // says, the first line numbered firstNumber.
    // With a column for the rigid body's lowest λi where withModes says, or where any of these
    // lines has one: a book's parts pass what all its lines say, so that every page has the same
    // columns.
    void addSummaryPages(std::span<const SheetSummaryLine> lines, qsizetype firstNumber = 1,
        std::optional<bool> withModes = std::nullopt);
    // The sheet of one pump set, on pages of its own; returns how many it took.
    int addSheet(const CalculationSheet& sheet);
    // A page with nothing but its footer: page pageNumber of pageCount, with `middle` in it.
    void addFooter(int pageNumber, int pageCount, const QString& middle);
    // Ends the document. False when the device cannot be written or a file reports a failed
    // write.
    [[nodiscard]] bool finish();

    int pagesAdded() const { return pagesAdded_; }

private:
    QPainter& nextPage();
    PageFooter footer() const;
    friend class DocumentPages;

    QIODevice& device_;
    PageTypesetter& typesetter_;
    QPdfWriter pdf_;
    QPainter painter_;
    int pageCount_;
    int pagesAdded_ = 0;
};

// The program's name and version as the footer and the metadata give them: "Orvelan 1.0.0.0".
QString sheetProgramName();
