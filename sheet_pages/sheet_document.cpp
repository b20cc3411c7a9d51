#include "sheet_pages/sheet_document.h"

#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>

namespace {
// Fine enough that the page's vector drawing and its text need no rounding to whole dots.
constexpr int documentResolution = 1200;
} // namespace

void setUpSheetPdf(QPdfWriter& pdf)
{
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(documentResolution);
}

SheetDocument::SheetDocument(QIODevice& device, PageTypesetter& typesetter, int pageCount)
    : device_(device)
    , typesetter_(typesetter)
    , pdf_(&device)
    , pageCount_(pageCount)
{
    pdf_.setCreator(sheetProgramName());
    setUpSheetPdf(pdf_);
}

SheetDocument::~SheetDocument()
{
    if (painter_.isActive())
        painter_.end();
}

// The painter begins on the first page; every later page starts with newPage.
QPainter& SheetDocument::nextPage()
{
    if (pagesAdded_ == 0)
        painter_.begin(&pdf_);
    else
        pdf_.newPage();
    ++pagesAdded_;
    return painter_;
}

PageFooter SheetDocument::footer() const
{
    return { sheetProgramName(), pagesAdded_, pageCount_, pageCount_ > 0 };
}

void SheetDocument::addSummaryPages(
    std::span<const SheetSummaryLine> lines, qsizetype firstNumber, std::optional<bool> withModes)
{
    const bool modes = withModes ? *withModes : summaryHasModes(lines);
    for (std::size_t first = 0; first < lines.size(); first += summaryLinesPerPage) {
        const std::size_t count = std::min<std::size_t>(summaryLinesPerPage, lines.size() - first);
        PageCanvas canvas(nextPage(), typesetter_);
        paintSummaryPage(canvas, lines.subspan(first, count),
            firstNumber + static_cast<qsizetype>(first), footer(), modes);
    }
}

// The document's next pages, handed to the sheet's layout one at a time.
class DocumentPages : public SheetPages {
public:
    explicit DocumentPages(SheetDocument& document)
        : document_(document)
    {
    }
    PageCanvas nextPage() override { return { document_.nextPage(), document_.typesetter_ }; }
    PageFooter footer() const override { return document_.footer(); }

private:
    SheetDocument& document_;
};

int SheetDocument::addSheet(const CalculationSheet& sheet)
{
    DocumentPages pages(*this);
    return paintSheet(pages, sheet).pages;
}

void SheetDocument::addFooter(int pageNumber, int pageCount, const QString& middle)
{
    PageCanvas canvas(nextPage(), typesetter_);
    paintFooter(canvas, { sheetProgramName(), pageNumber, pageCount }, middle);
}

bool SheetDocument::finish()
{
    if (!painter_.isActive())
        painter_.begin(&pdf_); // a PDF has at least one page: a blank one, uncounted
    const bool ended = painter_.end();
    // The PDF engine does not report a failed write; the device does, a file through its error.
    const auto* file = qobject_cast<const QFileDevice*>(&device_);
    const bool written = device_.isWritable() && (!file || file->error() == QFileDevice::NoError);
    return ended && written;
}

QString sheetProgramName()
{
    return QStringLiteral("Orvelan " ORVELAN_VERSION);
}
