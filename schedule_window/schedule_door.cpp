/*
 * Opens the schedule window from the main window, by command or by a dropped CSV file. Each way in
 * looks first for a schedule window already open and makes one only when there is none, which
 * needs the main window's selection session. Drops are caught by an event filter before the
 * control under them sees them, and the file is opened from the event loop afterwards.
 */
#include "schedule_window/schedule_door.h"

#include "schedule_window/schedule_window.h"
#include "window_sheet/selection_session.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> droppedCsv(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    // The first local file ending in .csv, in either case of letters, is taken; other files
    // dropped with it are passed over.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(u".csv"_s, Qt::CaseInsensitive))
            return url.toLocalFile();
    return std::nullopt;
}

// Takes a drop of a CSV file away from the control it lands on (an edit box would type its
// name) and opens it.
class ScheduleDrops : public QObject {
public:
    explicit ScheduleDrops(QWidget* mainWindow)
        : QObject(mainWindow)
        , mainWindow_(mainWindow)
    {
        setObjectName(u"scheduleDrops"_s);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so the one cast serves both types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // False lets the event go on to the control, so that other drags, such as text into an
            // edit box, work as before.
            if (!droppedCsv(drag->mimeData()))
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const auto path = droppedCsv(drop->mimeData());
            if (!path)
                return false;
            drop->acceptProposedAction();
            // The opening waits until the drop has been handled, so nothing it shows can hold up
            // the drag's source. The path is copied because the mime data belongs to the event,
            // and with the main window as context the call is dropped if that window is gone by
            // then.
            QTimer::singleShot(0, mainWindow_,
                [window = mainWindow_, path = *path] { openScheduleFile(window, path); });
            return true;
        }
        return false;
    }

private:
    QWidget* mainWindow_;
};

} // namespace

ScheduleWindow* scheduleWindowFor(QWidget* mainWindow)
{
    if (ScheduleWindow* open = scheduleWindowOf(mainWindow))
        return open;
    SelectionSession* session = SelectionSession::of(mainWindow);
    // Without a session no window can be made; callers must check for null.
    if (!session)
        return nullptr;
    auto* window = new ScheduleWindow(*session, mainWindow);
    window->show();
    return window;
}

void showScheduleWindow(QWidget* mainWindow)
{
    if (ScheduleWindow* open = scheduleWindowOf(mainWindow)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    // Only a newly made window asks for a file; one already open is brought forward with what it
    // holds.
    if (ScheduleWindow* window = scheduleWindowFor(mainWindow))
        window->askToOpen();
}

void openScheduleFile(QWidget* mainWindow, const QString& path)
{
    if (ScheduleWindow* window = scheduleWindowFor(mainWindow)) {
        window->raise();
        window->activateWindow();
        window->open(path);
    }
}

WindowCommand scheduleCommand(QWidget* mainWindow)
{
    // Ctrl+O is no standard key of an edit box on Linux or Windows, so it reaches the window from
    // any of them.
    return { u"水泵表…"_s, QKeySequence(Qt::CTRL | Qt::Key_O),
        [mainWindow] { showScheduleWindow(mainWindow); } };
}

void acceptScheduleDrops(QWidget* mainWindow)
{
    auto* drops = new ScheduleDrops(mainWindow);
    mainWindow->setAcceptDrops(true);
    mainWindow->installEventFilter(drops);
    // A drag goes to the child under the pointer if that accepts drops, so the filter on the main
    // window alone would miss it. Only the direct child widgets present now are covered, so call
    // this after they are made.
    for (QObject* child : mainWindow->children()) {
        if (child->isWidgetType())
            child->installEventFilter(drops);
    }
}
