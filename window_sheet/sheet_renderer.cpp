/*
 * Turns a calculation sheet into page images on a worker thread, so that the caller of render()
 * does not wait for drawing. render() leaves a request in a single slot and wakes the thread;
 * run() takes it, draws it with the mutex released and posts the pages back to the renderer's own
 * thread as rendered(). The slot and the two flags are shared under the mutex.
 */
#include "window_sheet/sheet_renderer.h"

#include "sheet_pages/page_canvas.h"
#include "sheet_pages/sheet_document.h"
#include "sheet_pages/sheet_page.h"

#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <cmath>
#include <deque>

namespace {

// Pages as images, one after another, for the sheet's layout.
class ImagePages : public SheetPages {
public:
    ImagePages(const QImage& blank, PageTypesetter& typesetter, int pageCount)
        : blank_(blank)
        , typesetter_(typesetter)
        , pageCount_(pageCount)
    {
    }
    PageCanvas nextPage() override
    {
        if (!painters_.empty())
            painters_.back().end();
        images_.push_back(blank_.copy());
        painters_.emplace_back(&images_.back());
        return { painters_.back(), typesetter_ };
    }
    PageFooter footer() const override
    {
        // nextPage() appends its image before this is asked, so the image count is the current
        // page's number, from 1.
        return { sheetProgramName(), static_cast<int>(images_.size()), pageCount_ };
    }
    QList<QImage> finish()
    {
        if (!painters_.empty())
            painters_.back().end();
        return QList<QImage>(images_.begin(), images_.end());
    }

private:
    const QImage& blank_;
    PageTypesetter& typesetter_;
    int pageCount_;
    // Each painter points at its image, and a deque leaves earlier elements in place as it grows;
    // a vector would move them.
    std::deque<QImage> images_;
    std::deque<QPainter> painters_;
};

} // namespace

SheetRenderer::SheetRenderer(const SheetFont& face, QObject* parent)
    : QObject(parent)
    , face_(face)
    , thread_(QThread::create([this] { run(); }))
{
    thread_->start();
}

SheetRenderer::~SheetRenderer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_all();
    // A drawing under way is finished first, so this can block for as long as one sheet takes.
    thread_->wait();
}

void SheetRenderer::render(const CalculationSheet& sheet, int width, qreal pixelRatio)
{
    {
        const std::lock_guard lock(mutex_);
        // A request not yet taken is overwritten: of three made during one drawing, only the third
        // is drawn.
        waiting_ = Request { sheet, width, pixelRatio };
    }
    wake_.notify_all();
}

bool SheetRenderer::busy() const
{
    const std::lock_guard lock(mutex_);
    return drawing_ || waiting_.has_value();
}

void SheetRenderer::run()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_)
                return;
            request = std::move(*waiting_);
            waiting_.reset();
            // Set under the lock that empties the slot, so busy() sees no gap between the two.
            drawing_ = true;
        }
        QList<QImage> pages = draw(request);
        {
            const std::lock_guard lock(mutex_);
            drawing_ = false;
            // Pages that a later request has made out of date are not shown.
            if (waiting_ || stopping_)
                continue;
        }
        QMetaObject::invokeMethod(
            this, [this, pages = std::move(pages)] { emit rendered(pages); }, Qt::QueuedConnection);
    }
}

// The pages at the resolution that makes a page `width` pixels wide on the screen; the layouts of
// the texts are made for it, once for the counting and the drawing both.
QList<QImage> SheetRenderer::draw(const Request& request)
{
    // Width 800 at ratio 1.5 gives 1200 pixels, about 145 dots per inch on A4.
    const double pixels = std::max(100.0, request.width * request.pixelRatio);
    const double dotsPerInch = pixels / a4InPoints.width() * 72.0;
    QImage blank(QSize(int(std::round(pixels)),
                     int(std::round(pixels * a4InPoints.height() / a4InPoints.width()))),
        QImage::Format_RGB32);
    blank.fill(Qt::white);
    const int dotsPerMetre = int(std::round(dotsPerInch / 0.0254));
    blank.setDotsPerMeterX(dotsPerMetre);
    blank.setDotsPerMeterY(dotsPerMetre);
    PageTypesetter typesetter(blank, face_);
    const int pageCount = measureSheet(typesetter, request.sheet).pages;
    ImagePages pages(blank, typesetter, pageCount);
    paintSheet(pages, request.sheet);
    QList<QImage> images = pages.finish();
    for (QImage& image : images)
        image.setDevicePixelRatio(request.pixelRatio);
    return images;
}
