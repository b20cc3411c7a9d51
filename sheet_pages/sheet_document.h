#pragma once

// A PDF of calculation sheets, written page by page as they come, so that a schedule of thousands
// of pump sets never holds more than the page being drawn: A4 portrait, vector, the text embedded
// as text in the face the program ships, page numbers and the program's name and version in every
// footer and in the document's metadata.
//
//   SheetPagination pagination;                       // count each sheet's pages first
//   for (...) pages += pagination.pageCount(buildSheet(inputs));
//   SheetDocument document(&file, { title, SheetDocument::summaryPageCount(n) + pages });
//   document.addSummaryPages(summaryLines);   // optional, first
//   for (...) document.addSheet(buildSheet(inputs));
//   const bool written = document.finish();

#include "sheet/calculation_sheet.h"

#include <QIODevice>
#include <QString>
#include <memory>
#include <span>

struct SheetDocumentInfo {
    QString title; // the document's title in its metadata
    int pageCount; // every page that will be added, for "第 i 页 / 共 n 页"
};

class SheetDocument {
public:
    // Begins the document on device, which must be open for writing and outlive the document.
    SheetDocument(QIODevice* device, const SheetDocumentInfo& info);
    ~SheetDocument();
    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;

    // The summary of a schedule, one line per pump set, on as many pages as summaryPageCount says;
    // the lines are numbered on from those of an earlier call.
    void addSummaryPages(std::span<const SheetSummaryLine> lines);
    // The sheet of one pump set, on pages of its own; returns how many it took.
    int addSheet(const CalculationSheet& sheet);
    // Ends the document. False when the device cannot be written or a file reports a failed
    // write, or when the pages added were not as many as announced (their numbers would be
    // wrong). A QSaveFile must still be committed, and its commit reports a failed write too.
    [[nodiscard]] bool finish();

    int pagesAdded() const;

    // The pages that a summary of `lines` lines takes: none for none.
    static int summaryPageCount(qsizetype lines);

    struct Writer;

private:
    std::unique_ptr<Writer> writer_;
};

// The pages a sheet will take in a document, counted before the document is begun, with the
// document's own face and resolution.
class SheetPagination {
public:
    SheetPagination();
    ~SheetPagination();
    SheetPagination(const SheetPagination&) = delete;
    SheetPagination& operator=(const SheetPagination&) = delete;

    int pageCount(const CalculationSheet& sheet) const;

private:
    struct Measure;
    std::unique_ptr<Measure> measure_;
};

// The program's name and version as the footer and the metadata give them: "Orvelan 1.0.0.0".
QString sheetProgramName();
