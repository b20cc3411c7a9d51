#include "sheet_pages/schedule_book.h"

#include "sheet_pages/pdf_assembly.h"
#include "sheet_pages/sheet_document.h"
#include "sheet_pages/sheet_font.h"

#include <QBuffer>
#include <QFileDevice>
#include <QPdfWriter>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The runs of sets, summary lines and footers that each part of the book holds. They are fixed,
// whatever the number of threads, so that the file is the same, and whatever the number of sets,
// so that memory holds as much for a long book as for a short one. Each part carries its own copy
// of the glyphs it uses, which costs about as much to make as a sheet: a part of sets is long
// enough for that to weigh little, and short enough that a book of a thousand sets still comes in
// parts enough for every thread.
constexpr qsizetype sheetsPerPart = 64;
constexpr qsizetype summaryPagesPerPart = 8;
constexpr qsizetype footersPerPart = 1000;
// Parts drawn ahead of the one the writer waits for, for each thread: enough to keep every thread
// busy while the parts before are written, few enough that memory holds only these.
constexpr qsizetype partsAheadPerThread = 2;

// What a thread draws with: the typesetter of the document's resolution and the texts it has laid
// out, kept from part to part.
QPdfWriter& setUp(QPdfWriter& pdf)
{
    setUpSheetPdf(pdf);
    return pdf;
}

struct Drawer {
    explicit Drawer(const SheetFont& face)
        : metrics(&nothing)
        , typesetter(setUp(metrics), face)
    {
    }
    QBuffer nothing;
    QPdfWriter metrics;
    PageTypesetter typesetter;
};

// A part of the book, drawn: its PDF, and for the sheets it holds their pages, tags, summary lines
// and what to do once each is in.
struct Part {
    QByteArray pdf;
    std::vector<int> pages;
    QStringList tags;
    QList<SheetSummaryLine> lines;
    std::vector<std::function<void()>> done;
};

// Threads that draw parts, each with a drawer of its own, taking tasks in the order given. They
// are QThreads, whose per-thread state (a regular expression's stack, the font engines' caches)
// Qt puts away on the thread itself as it ends; a plain thread's, Qt for Windows puts away once the
// thread has gone, which crashed the MinGW build.
class PartDrawers {
public:
    PartDrawers(int threads, const SheetFont& face)
    {
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back(QThread::create([this, &face] { run(face); }));
            threads_.back()->start();
        }
    }
    ~PartDrawers()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            tasks_.clear();
        }
        wake_.notify_all();
        for (const auto& thread : threads_)
            thread->wait();
    }
    PartDrawers(const PartDrawers&) = delete;
    PartDrawers& operator=(const PartDrawers&) = delete;

    // Draws part `index` with `draw` on a thread; take() gives it.
    void post(qsizetype index, std::function<Part(Drawer&)> draw)
    {
        {
            const std::lock_guard lock(mutex_);
            tasks_.emplace_back(index, std::move(draw));
        }
        wake_.notify_one();
    }
    // The part once drawn, waiting for it.
    Part take(qsizetype index)
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return drawn_.contains(index); });
        Part part = std::move(drawn_.at(index));
        drawn_.erase(index);
        return part;
    }

private:
    void run(const SheetFont& face)
    {
        Drawer drawer(face);
        for (;;) {
            std::pair<qsizetype, std::function<Part(Drawer&)>> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
                if (stopping_)
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            Part part = task.second(drawer);
            {
                const std::lock_guard lock(mutex_);
                drawn_.emplace(task.first, std::move(part));
            }
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::pair<qsizetype, std::function<Part(Drawer&)>>> tasks_;
    std::map<qsizetype, Part> drawn_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<QThread>> threads_;
};

bool cancelled(const BookRequest& request)
{
    return request.cancel && request.cancel->load();
}

// The sheets of sets [from, to) as one part, pages unnumbered.
Part drawSheets(Drawer& drawer, const BookRequest& request, qsizetype from, qsizetype to)
{
    Part part;
    {
        QBuffer buffer(&part.pdf);
        buffer.open(QIODevice::WriteOnly);
        SheetDocument document(buffer, drawer.typesetter);
        for (qsizetype i = from; i < to && !cancelled(request); ++i) {
            BookSheet sheet = request.sheetOf(i);
            part.pages.push_back(document.addSheet(sheet.sheet));
            part.tags << sheet.sheet.identification.tag;
            if (request.summary)
                part.lines << summaryLineOf(sheet.sheet);
            part.done.push_back(std::move(sheet.done));
        }
        (void)document.finish();
    }
    return part;
}

Part drawSummary(Drawer& drawer, std::span<const SheetSummaryLine> lines, qsizetype firstNumber)
{
    Part part;
    {
        QBuffer buffer(&part.pdf);
        buffer.open(QIODevice::WriteOnly);
        SheetDocument document(buffer, drawer.typesetter);
        document.addSummaryPages(lines, firstNumber);
        (void)document.finish();
    }
    return part;
}

// The footers of pages [from, to), numbered of pageCount, each with its text.
Part drawFooters(Drawer& drawer, int from, int to, int pageCount, std::span<const QString> middles)
{
    Part part;
    {
        QBuffer buffer(&part.pdf);
        buffer.open(QIODevice::WriteOnly);
        SheetDocument document(buffer, drawer.typesetter);
        for (int page = from; page < to; ++page)
            document.addFooter(page, pageCount, middles[std::size_t(page - 1)]);
        (void)document.finish();
    }
    return part;
}

// A number for the form of each of a part's pages.
std::vector<int> reservedForms(PdfAssembly& assembly, int pages)
{
    std::vector<int> forms;
    forms.reserve(std::size_t(pages));
    for (int page = 0; page < pages; ++page)
        forms.push_back(assembly.reserveForm());
    return forms;
}

bool deviceWritten(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return device.isWritable() && (!file || file->error() == QFileDevice::NoError);
}

} // namespace

int bookThreads(int jobs)
{
    if (jobs > 0)
        return jobs;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

BookOutcome writeScheduleBook(QIODevice& device, const BookRequest& request)
{
    const SheetFont face; // registered before the first page is drawn, removed after the last
    // What the threads read to the end, so it goes after them.
    QList<SheetSummaryLine> summary;
    std::vector<QString> middles; // of each page's footer, in the book's order
    const int threads = bookThreads(request.jobs);
    PartDrawers drawers(threads, face);
    PdfAssembly assembly(device);

    // The sets' sheets, a part at a time, as many ahead as keep the threads busy; each part goes
    // into the file as soon as those before it are in.
    const qsizetype perPart = sheetsPerPart;
    const qsizetype sheetParts = (request.sheetCount + perPart - 1) / perPart;
    const qsizetype ahead = partsAheadPerThread * threads;
    auto post = [&](qsizetype part) {
        const qsizetype from = part * perPart;
        const qsizetype to = std::min(request.sheetCount, from + perPart);
        drawers.post(part,
            [&request, from, to](Drawer& drawer) { return drawSheets(drawer, request, from, to); });
    };
    qsizetype posted = 0;
    for (; posted < sheetParts && posted < ahead; ++posted)
        post(posted);
    std::vector<int> sheetForms; // for each sheet's page, the form of its footer
    std::vector<QString> sheetMiddles;
    qsizetype sheetsDone = 0;
    for (qsizetype index = 0; index < sheetParts; ++index) {
        Part part = drawers.take(index);
        if (posted < sheetParts)
            post(posted++);
        if (cancelled(request))
            return BookOutcome::Cancelled;
        const std::optional<PdfPart> pdf = PdfPart::read(std::move(part.pdf));
        if (!pdf)
            return BookOutcome::DeviceFailed;
        const std::vector<int> forms = reservedForms(assembly, pdf->pageCount());
        assembly.addPages(*pdf, forms, true);
        sheetForms.insert(sheetForms.end(), forms.begin(), forms.end());
        for (std::size_t sheet = 0; sheet < part.pages.size(); ++sheet)
            sheetMiddles.insert(
                sheetMiddles.end(), std::size_t(part.pages[sheet]), part.tags[qsizetype(sheet)]);
        summary += part.lines;
        for (std::function<void()>& done : part.done) {
            if (done)
                done();
            ++sheetsDone;
            if (request.progress)
                request.progress(sheetsDone, request.sheetCount);
        }
    }
    const int sheetPages = assembly.pagesAdded();

    // The summary, now that every line is known, and the pages' footers, now that the pages are
    // counted.
    const qsizetype linesPerPart = summaryPagesPerPart * summaryLinesPerPage;
    const qsizetype summaryParts
        = request.summary ? (summary.size() + linesPerPart - 1) / linesPerPart : 0;
    const int summaryPages = request.summary ? summaryPageCount(summary.size()) : 0;
    const int pageCount = summaryPages + sheetPages;
    middles.assign(std::size_t(summaryPages), summaryFooterText());
    middles.insert(middles.end(), sheetMiddles.begin(), sheetMiddles.end());
    const qsizetype footerParts = (pageCount + footersPerPart - 1) / footersPerPart;
    const std::span<const SheetSummaryLine> lines(summary.constBegin(), summary.constEnd());
    // The summary's parts, then the footers', posted as many ahead as the sheets' were.
    const std::span<const QString> footerTexts(middles);
    const qsizetype lastParts = summaryParts + footerParts;
    auto postLast = [&](qsizetype part) {
        if (part < summaryParts) {
            const qsizetype first = part * linesPerPart;
            const qsizetype count = std::min(linesPerPart, summary.size() - first);
            drawers.post(sheetParts + part, [lines, first, count](Drawer& drawer) {
                return drawSummary(
                    drawer, lines.subspan(std::size_t(first), std::size_t(count)), first + 1);
            });
            return;
        }
        const qsizetype footerPart = part - summaryParts;
        const int from = int(footerPart * footersPerPart) + 1;
        const int to = int(std::min<qsizetype>(pageCount, (footerPart + 1) * footersPerPart)) + 1;
        drawers.post(sheetParts + part, [from, to, pageCount, footerTexts](Drawer& drawer) {
            return drawFooters(drawer, from, to, pageCount, footerTexts);
        });
    };
    qsizetype lastPosted = 0;
    for (; lastPosted < lastParts && lastPosted < ahead; ++lastPosted)
        postLast(lastPosted);
    auto takeLast = [&](qsizetype part) {
        Part taken = drawers.take(sheetParts + part);
        if (lastPosted < lastParts)
            postLast(lastPosted++);
        return taken;
    };
    // The summary's footers are drawn last on their pages, as a summary page draws them.
    std::vector<int> summaryForms;
    for (qsizetype part = 0; part < summaryParts; ++part) {
        const std::optional<PdfPart> pdf = PdfPart::read(takeLast(part).pdf);
        if (!pdf)
            return BookOutcome::DeviceFailed;
        const std::vector<int> forms = reservedForms(assembly, pdf->pageCount());
        assembly.addPages(*pdf, forms, false);
        summaryForms.insert(summaryForms.end(), forms.begin(), forms.end());
    }
    // The book's pages in order, the summary's first though they went into the file last, and
    // the form of each one's footer.
    std::vector<int> order;
    std::vector<int> forms;
    for (int page = 0; page < summaryPages; ++page) {
        order.push_back(sheetPages + page);
        forms.push_back(summaryForms[std::size_t(page)]);
    }
    for (int page = 0; page < sheetPages; ++page) {
        order.push_back(page);
        forms.push_back(sheetForms[std::size_t(page)]);
    }
    for (qsizetype part = 0; part < footerParts; ++part) {
        const std::optional<PdfPart> pdf = PdfPart::read(takeLast(summaryParts + part).pdf);
        if (!pdf)
            return BookOutcome::DeviceFailed;
        const auto first = forms.begin() + part * footersPerPart;
        assembly.addForms(*pdf,
            std::vector<int>(first, first + std::min<qsizetype>(footersPerPart, pdf->pageCount())));
    }
    if (!assembly.finish(request.title, sheetProgramName(), order) || !deviceWritten(device))
        return BookOutcome::DeviceFailed;
    return BookOutcome::Written;
}
