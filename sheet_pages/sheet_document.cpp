#include "sheet_pages/sheet_document.h"

#include "sheet_pages/sheet_font.h"
#include "sheet_pages/sheet_page.h"

#include <QBuffer>
#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {
// Fine enough that the page's vector drawing and its text need no rounding to whole dots.
constexpr int documentResolution = 1200;
} // namespace

struct SheetDocument::Writer {
    Writer(QIODevice* device, const SheetDocumentInfo& info)
        : device(device)
        , pdf(device)
        , pageCount(info.pageCount)
    {
        pdf.setTitle(info.title);
        pdf.setCreator(sheetProgramName());
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(documentResolution);
    }

    // The painter begins on the first page; every later page starts with newPage.
    QPainter& nextPage()
    {
        if (pagesAdded == 0)
            painter.begin(&pdf);
        else
            pdf.newPage();
        ++pagesAdded;
        return painter;
    }

    PageFooter footer() const { return { sheetProgramName(), pagesAdded, pageCount }; }

    QIODevice* device;
    QPdfWriter pdf;
    SheetFont font; // registered before the first page is drawn, removed after the last
    QPainter painter;
    int pageCount;
    int pagesAdded = 0;
    qsizetype summaryLinesAdded = 0;
};

SheetDocument::SheetDocument(QIODevice* device, const SheetDocumentInfo& info)
    : writer_(std::make_unique<Writer>(device, info))
{
}

SheetDocument::~SheetDocument()
{
    if (writer_->painter.isActive())
        writer_->painter.end();
}

void SheetDocument::addSummaryPages(std::span<const SheetSummaryLine> lines)
{
    const bool withModes = summaryHasModes(lines);
    for (std::size_t first = 0; first < lines.size(); first += summaryLinesPerPage) {
        const std::size_t count = std::min<std::size_t>(summaryLinesPerPage, lines.size() - first);
        QPainter& painter = writer_->nextPage();
        paintSummaryPage(painter, writer_->font, lines.subspan(first, count),
            writer_->summaryLinesAdded + 1, writer_->footer(), withModes);
        writer_->summaryLinesAdded += static_cast<qsizetype>(count);
    }
}

namespace {

// The document's next pages, handed to the sheet's layout one at a time.
class DocumentPages : public SheetPages {
public:
    explicit DocumentPages(SheetDocument::Writer& writer)
        : writer_(writer)
    {
    }
    PageCanvas nextPage() override { return { writer_.nextPage(), writer_.font }; }
    PageFooter footer() const override { return writer_.footer(); }

private:
    SheetDocument::Writer& writer_;
};

} // namespace

int SheetDocument::addSheet(const CalculationSheet& sheet)
{
    DocumentPages pages(*writer_);
    return paintSheet(pages, sheet).pages;
}

bool SheetDocument::finish()
{
    if (!writer_->painter.isActive())
        writer_->painter.begin(
            &writer_->pdf); // a PDF has at least one page: a blank one, uncounted
    const bool ended = writer_->painter.end();
    // The PDF engine does not report a failed write; the device does, a file through its error.
    QIODevice* device = writer_->device;
    const auto* file = qobject_cast<const QFileDevice*>(device);
    const bool written = device->isWritable() && (!file || file->error() == QFileDevice::NoError);
    return ended && written && writer_->pagesAdded == writer_->pageCount;
}

int SheetDocument::pagesAdded() const
{
    return writer_->pagesAdded;
}

int SheetDocument::summaryPageCount(qsizetype lines)
{
    return static_cast<int>((lines + summaryLinesPerPage - 1) / summaryLinesPerPage);
}

// A PDF writer of the document's own resolution on a buffer nothing reads, for its font metrics.
struct SheetPagination::Measure {
    Measure()
        : pdf(&buffer)
    {
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(documentResolution);
    }
    QBuffer buffer;
    QPdfWriter pdf;
    SheetFont font;
};

SheetPagination::SheetPagination()
    : measure_(std::make_unique<Measure>())
{
}

SheetPagination::~SheetPagination() = default;

int SheetPagination::pageCount(const CalculationSheet& sheet) const
{
    return sheetPageCount(measure_->pdf, measure_->font, sheet);
}

QString sheetProgramName()
{
    return QStringLiteral("Orvelan " ORVELAN_VERSION);
}
