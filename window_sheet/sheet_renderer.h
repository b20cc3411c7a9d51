#pragma once

// A sheet's pages drawn as images on a thread of its own, for a preview: the window's thread
// asks and goes on, and gets the images when they are done. A request made while the pages of an
// earlier one are drawn waits for them and replaces any other waiting, so that a run of keys
// costs one drawing after the last of them, and pages that are out of date are never shown. The
// thread is a QThread, as every thread that runs Qt code here: Qt puts away its per-thread state
// (the font engines' caches) on the thread itself as it ends, where a plain thread's is put away
// once the thread has gone, which under Windows crashed or hung the program as it ended.

#include "sheet/calculation_sheet.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class SheetFont;

class SheetRenderer : public QObject {
    Q_OBJECT

public:
    // The pages are drawn in `face`, which must outlive the renderer.
    SheetRenderer(const SheetFont& face, QObject* parent);
    ~SheetRenderer() override;

    // The pages of `sheet`, each `width` pixels wide (times the screen's pixel ratio).
    void render(const CalculationSheet& sheet, int width, qreal pixelRatio);
    // Whether pages are being drawn or are waiting to be.
    bool busy() const;

signals:
    // On the renderer's own thread of objects, the window's, for the latest request.
    void rendered(const QList<QImage>& pages);

private:
    struct Request {
        CalculationSheet sheet;
        int width;
        qreal pixelRatio;
    };
    void run();
    QList<QImage> draw(const Request& request);

    const SheetFont& face_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;
    bool drawing_ = false;
    bool stopping_ = false;
    std::unique_ptr<QThread> thread_;
};
