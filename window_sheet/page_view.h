#pragma once

// The pages of a sheet as images, one under the other on a grey ground, each as wide as the view
// leaves room for, scrolled through. The images are drawn elsewhere, off the window's thread; the
// view only shows the latest it was given, so that typing never waits for a page to be drawn.

#include <QImage>
#include <QList>
#include <QScrollArea>

class PageView : public QScrollArea {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent);

    void setPages(QList<QImage> pages);
    int pageCount() const;
    // How many pixels wide a page is shown, which is what it is best drawn at.
    int pageWidth() const;

signals:
    // The room for a page changed: the pages are best drawn again at the new width.
    void pageWidthChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Pages;
    Pages* pages_;
    int shownWidth_ = 0;
};
