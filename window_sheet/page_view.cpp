/*
 * Shows page images in a scrolled column, each stretched to the width the viewport leaves. A
 * resize sets the column's width first and then emits pageWidthChanged, so a listener can supply
 * images of the new width through setPages; until then the old ones are drawn scaled.
 */
#include "window_sheet/page_view.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int gap = 12; // around and between the pages, in pixels
// A4 in points, as the sheet lays its pages out.
constexpr double pageRatio = 842.0 / 595.0;

} // namespace

// The column of pages inside the scrolled area.
class PageView::Pages : public QWidget {
public:
    explicit Pages(QWidget* parent)
        : QWidget(parent)
    {
    }

    void setWidth(int width)
    {
        width_ = width;
        updateHeight();
    }
    void setImages(QList<QImage> images)
    {
        images_ = std::move(images);
        updateHeight();
        update();
    }
    int count() const { return static_cast<int>(images_.size()); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int height = pageHeight();
        for (int i = 0; i < images_.size(); ++i) {
            const QRect page(gap, gap + i * (height + gap), width_, height);
            // Skips pages outside the exposed area, sparing the smooth scaling of images nobody
            // sees.
            if (!page.intersects(event->rect()))
                continue;
            painter.fillRect(page.translated(2, 2), QColor(0, 0, 0, 60));
            painter.drawImage(page, images_[i]);
        }
    }

private:
    int pageHeight() const { return static_cast<int>(width_ * pageRatio); }
    void updateHeight()
    {
        // Without images the column keeps the height of one page. At width 600 a page is 849 high,
        // so two pages take 12 + 2 × 861 = 1734.
        const int pages = std::max<int>(1, static_cast<int>(images_.size()));
        setFixedHeight(gap + pages * (pageHeight() + gap));
    }

    int width_ = 0;
    QList<QImage> images_;
};

PageView::PageView(QWidget* parent)
    : QScrollArea(parent)
    , pages_(new Pages(this))
{
    setBackgroundRole(QPalette::Dark);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so that the page count cannot change the viewport's width and with it the page
    // width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(pages_);
}

void PageView::setPages(QList<QImage> pages)
{
    pages_->setImages(std::move(pages));
}

int PageView::pageCount() const
{
    return pages_->count();
}

int PageView::pageWidth() const
{
    const int room = viewport()->width() - 2 * gap;
    // Keeps the width positive in a very narrow viewport, where the pages are then cut off at the
    // right.
    return std::max(room, 100);
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    pages_->setWidth(pageWidth());
    // A change of height alone emits nothing. The width is stored before the signal, so a resize
    // caused by a listener compares against the new one.
    if (pageWidth() != shownWidth_) {
        shownWidth_ = pageWidth();
        emit pageWidthChanged();
    }
}
