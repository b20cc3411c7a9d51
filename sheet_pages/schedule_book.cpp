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
        stop_.assign(std::size_t(threads), false);
        for (int i = 0; i < threads; ++i) {
            threads_.emplace_back(QThread::create([this, &face, i] { run(face, std::size_t(i)); }));
            threads_.back()->start();
        }
    }
    // One thread ends at a time, as the schedule window's workers do: under Wine, threads woken
    // to end all at once have left the program hanging as it exited, on the lock of MinGW's
    // threads library on its thread-local keys.
    ~PartDrawers()
    {
        {
            const std::lock_guard lock(mutex_);
            tasks_.clear();
        }
        for (std::size_t i = 0; i < threads_.size(); ++i) {
            {
                const std::lock_guard lock(mutex_);
                stop_[i] = true;
            }
            wake_.notify_all();
            threads_[i]->wait();
        }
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
    void run(const SheetFont& face, std::size_t index)
    {
        Drawer drawer(face);
        for (;;) {
            std::pair<qsizetype, std::function<Part(Drawer&)>> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_[index] || !tasks_.empty(); });
                if (stop_[index])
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
    std::vector<bool> stop_; // a thread's, by its index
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

Part drawSummary(
    Drawer& drawer, std::span<const SheetSummaryLine> lines, qsizetype firstNumber, bool withModes)
{
    Part part;
    {
        QBuffer buffer(&part.pdf);
        buffer.open(QIODevice::WriteOnly);
        SheetDocument document(buffer, drawer.typesetter);
        document.addSummaryPages(lines, firstNumber, withModes);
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

// The book put together in its steps: the sets' sheets a part at a time, then, once every page is
// counted, the summary and the pages' footers, and last the page tree in the book's order.
class BookWriter {
public:
    BookWriter(QIODevice& device, const BookRequest& request, const SheetFont& face)
        : device_(device)
        , request_(request)
        , threads_(bookThreads(request.jobs))
        , ahead_(partsAheadPerThread * threads_)
        , drawers_(threads_, face)
        , assembly_(device)
    {
    }

    // The sets' sheets, a part at a time, as many ahead as keep the threads busy; each part goes
    // into the file as soon as those before it are in. What stopped them, if anything did.
    std::optional<BookOutcome> addSheets()
    {
        sheetParts_ = (request_.sheetCount + sheetsPerPart - 1) / sheetsPerPart;
        qsizetype posted = 0;
        for (; posted < sheetParts_ && posted < ahead_; ++posted)
            postSheets(posted);
        qsizetype sheetsDone = 0;
        for (qsizetype index = 0; index < sheetParts_; ++index) {
            Part part = drawers_.take(index);
            if (posted < sheetParts_)
                postSheets(posted++);
            if (cancelled(request_))
                return BookOutcome::Cancelled;
            const std::optional<PdfPart> pdf = PdfPart::read(std::move(part.pdf));
            if (!pdf)
                return BookOutcome::DeviceFailed;
            const std::vector<int> forms = reservedForms(assembly_, pdf->pageCount());
            assembly_.addPages(*pdf, forms, true);
            sheetForms_.insert(sheetForms_.end(), forms.begin(), forms.end());
            for (std::size_t sheet = 0; sheet < part.pages.size(); ++sheet)
                sheetMiddles_.insert(sheetMiddles_.end(), std::size_t(part.pages[sheet]),
                    part.tags[qsizetype(sheet)]);
            summary_ += part.lines;
            for (std::function<void()>& done : part.done) {
                if (done)
                    done();
                ++sheetsDone;
                if (request_.progress)
                    request_.progress(sheetsDone, request_.sheetCount);
            }
        }
        return std::nullopt;
    }

    // The book's pages, the summary's now that every line is known, and each page's footer text.
    void countPages()
    {
        sheetPages_ = assembly_.pagesAdded();
        const qsizetype linesPerPart = summaryPagesPerPart * summaryLinesPerPage;
        summaryParts_ = request_.summary ? (summary_.size() + linesPerPart - 1) / linesPerPart : 0;
        summaryPages_ = request_.summary ? summaryPageCount(summary_.size()) : 0;
        summaryWithModes_ = summaryHasModes(
            std::span<const SheetSummaryLine>(summary_.constBegin(), summary_.constEnd()));
        pageCount_ = summaryPages_ + sheetPages_;
        middles_.assign(std::size_t(summaryPages_), summaryFooterText());
        middles_.insert(middles_.end(), sheetMiddles_.begin(), sheetMiddles_.end());
        footerParts_ = (pageCount_ + footersPerPart - 1) / footersPerPart;
    }

    // The summary's parts, then the footers', posted as many ahead as the sheets' were. The
    // summary's footers are drawn last on their pages, as a summary page draws them.
    std::optional<BookOutcome> addSummaryAndFooters()
    {
        for (; lastPosted_ < summaryParts_ + footerParts_ && lastPosted_ < ahead_; ++lastPosted_)
            postLast(lastPosted_);
        std::vector<int> summaryForms;
        for (qsizetype part = 0; part < summaryParts_; ++part) {
            const std::optional<PdfPart> pdf = PdfPart::read(takeLast(part).pdf);
            if (!pdf)
                return BookOutcome::DeviceFailed;
            const std::vector<int> forms = reservedForms(assembly_, pdf->pageCount());
            assembly_.addPages(*pdf, forms, false);
            summaryForms.insert(summaryForms.end(), forms.begin(), forms.end());
        }
        // The book's pages in order, the summary's first though they went into the file last, and
        // the form of each one's footer.
        std::vector<int> forms;
        for (int page = 0; page < summaryPages_; ++page) {
            order_.push_back(sheetPages_ + page);
            forms.push_back(summaryForms[std::size_t(page)]);
        }
        for (int page = 0; page < sheetPages_; ++page) {
            order_.push_back(page);
            forms.push_back(sheetForms_[std::size_t(page)]);
        }
        for (qsizetype part = 0; part < footerParts_; ++part) {
            const std::optional<PdfPart> pdf = PdfPart::read(takeLast(summaryParts_ + part).pdf);
            if (!pdf)
                return BookOutcome::DeviceFailed;
            const auto first = forms.begin() + part * footersPerPart;
            assembly_.addForms(*pdf,
                std::vector<int>(
                    first, first + std::min<qsizetype>(footersPerPart, pdf->pageCount())));
        }
        return std::nullopt;
    }

    BookOutcome finish()
    {
        if (!assembly_.finish(request_.title, sheetProgramName(), order_)
            || !deviceWritten(device_))
            return BookOutcome::DeviceFailed;
        return BookOutcome::Written;
    }

private:
    void postSheets(qsizetype part)
    {
        const qsizetype from = part * sheetsPerPart;
        const qsizetype to = std::min(request_.sheetCount, from + sheetsPerPart);
        drawers_.post(part, [&request = request_, from, to](Drawer& drawer) {
            return drawSheets(drawer, request, from, to);
        });
    }

    // The summary's part `part`, or past those, a part of the footers.
    void postLast(qsizetype part)
    {
        if (part < summaryParts_) {
            const qsizetype linesPerPart = summaryPagesPerPart * summaryLinesPerPage;
            const qsizetype first = part * linesPerPart;
            const qsizetype count = std::min(linesPerPart, summary_.size() - first);
            const std::span<const SheetSummaryLine> lines(
                summary_.constBegin(), summary_.constEnd());
            drawers_.post(sheetParts_ + part,
                [lines, first, count, withModes = summaryWithModes_](Drawer& drawer) {
                    return drawSummary(drawer,
                        lines.subspan(std::size_t(first), std::size_t(count)), first + 1,
                        withModes);
                });
            return;
        }
        const qsizetype footerPart = part - summaryParts_;
        const int from = int(footerPart * footersPerPart) + 1;
        const int to = int(std::min<qsizetype>(pageCount_, (footerPart + 1) * footersPerPart)) + 1;
        drawers_.post(sheetParts_ + part,
            [from, to, pageCount = pageCount_, texts = std::span<const QString>(middles_)](
                Drawer& drawer) { return drawFooters(drawer, from, to, pageCount, texts); });
    }

    Part takeLast(qsizetype part)
    {
        Part taken = drawers_.take(sheetParts_ + part);
        if (lastPosted_ < summaryParts_ + footerParts_)
            postLast(lastPosted_++);
        return taken;
    }

    QIODevice& device_;
    const BookRequest& request_;
    const int threads_;
    const qsizetype ahead_;
    // What the threads read to the end: declared before them, so that it outlives them.
    QList<SheetSummaryLine> summary_;
    std::vector<QString> middles_; // of each page's footer, in the book's order
    PartDrawers drawers_;
    PdfAssembly assembly_;
    qsizetype sheetParts_ = 0;
    std::vector<int> sheetForms_; // for each sheet's page, the form of its footer
    std::vector<QString> sheetMiddles_;
    int sheetPages_ = 0;
    qsizetype summaryParts_ = 0;
    int summaryPages_ = 0;
    bool summaryWithModes_ = false; // whether the summary has the column of the modes' lowest λi
    int pageCount_ = 0;
    qsizetype footerParts_ = 0;
    qsizetype lastPosted_ = 0;
    std::vector<int> order_;
};

} // namespace

int bookThreads(int jobs)
{
    if (jobs > 0)
        return jobs;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

BookOutcome writeScheduleBook(QIODevice& device, const BookRequest& request)
{
    // Registered before the first page is drawn and removed after the last, unless given.
    std::optional<SheetFont> own;
    const SheetFont& face = request.face ? *request.face : own.emplace();
    BookWriter book(device, request, face);
    if (const std::optional<BookOutcome> failed = book.addSheets())
        return *failed;
    book.countPages();
    if (const std::optional<BookOutcome> failed = book.addSummaryAndFooters())
        return *failed;
    return book.finish();
}
