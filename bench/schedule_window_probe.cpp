// The schedule window driven as a user drives it, for orvelan_schedule_window_bench, which runs it
// as a process beside orvelan-sheet: it opens a schedule with a catalogue in use, waits until every
// row's verdict is in the table and drawn, and then, as asked, exports the book, chooses every
// row's spring or edits cells one after another; it prints its figures as NAME VALUE lines, the
// longest the event loop stood still among them.
//   orvelan_schedule_window_probe SCHEDULE CATALOGUE open|export PDF|choose|edit ROUNDS
#include "app/handlers.h"
#include "app/layout.h"
#include "runtime/runtime.h"
#include "schedule_window/schedule_door.h"
#include "schedule_window/schedule_view.h"
#include "schedule_window/schedule_window.h"
#include "window_sheet/selection_session.h"
#include "window_sheet/sheet_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

// How long the event loop went at most without turning: a timer that fires at every turn.
class StallWatch {
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        timer_.start(0);
    }
    double stop()
    {
        timer_.stop();
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

bool waitFor(const std::function<bool()>& done, int seconds = 600)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void print(const char* name, double value)
{
    std::printf("%s %.6f\n", name, value);
}

// A row's W1 typed over `rounds` times, row after row among those in view, each time until the
// row is judged again and drawn: the rule runs over the catalogue for a row that names no spring.
// Prints the times; false where an edited row was not judged at once.
bool measureEdits(ScheduleWindow* window, int rounds)
{
    ScheduleTableModel* table = window->editor().model();
    const qsizetype column = *window->editor().document()->columnOf(QuantityId::W1);
    const int shown = table->columnOfField(column);
    std::vector<double> milliseconds;
    std::vector<double> judged; // the row written and judged, before it is drawn
    for (int round = 0; round < rounds; ++round) {
        const int row = round % std::min(table->rowCount(), 20);
        const QString text = QString::number(1500 + round % 400);
        QElapsedTimer edit;
        edit.start();
        table->setData(table->index(row, shown), text, Qt::EditRole);
        judged.push_back(double(edit.nsecsElapsed()) / 1e6);
        // The row drawn again, across the table and its frozen column, as the table does
        // when its cells change.
        ScheduleView* view = window->view();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        view->viewport()->repaint(0, cell.top(), view->viewport()->width(), cell.height());
        view->frozenColumn()->viewport()->repaint(
            0, cell.top(), view->frozenColumn()->viewport()->width(), cell.height());
        milliseconds.push_back(double(edit.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        if (!window->editor().model()->isJudged(window->editor().document()->rowId(row))) {
            std::fprintf(stderr, "an edited row was not judged at once\n");
            return false;
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::sort(judged.begin(), judged.end());
    print("edit_judged_median_ms", judged[judged.size() / 2]);
    print("edit_median_ms", milliseconds[milliseconds.size() / 2]);
    print("edit_p99_ms", milliseconds[std::size_t(0.99 * double(milliseconds.size() - 1))]);
    print("edit_max_ms", milliseconds.back());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(
            stderr, "usage: %s SCHEDULE CATALOGUE open|export PDF|choose|edit ROUNDS\n", argv[0]);
        return 64;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the user's settings stay as they are
    QApplication application(argc, argv);
    const QString schedule = QString::fromLocal8Bit(argv[1]);
    const QString catalogue = QString::fromLocal8Bit(argv[2]);
    const QString action = QString::fromLocal8Bit(argv[3]);

    loadStartWindow(mainWindow);
    QWidget* main = startWindow();
    installSheetCommands(main, onComputeClicked, { scheduleCommand(main) });
    SelectionSession* session = SelectionSession::of(main);
    QString refused;
    QObject::connect(session, &SelectionSession::catalogueRefused, session,
        [&refused](const QString& error) { refused = error; });
    if (!session->openCatalogue(catalogue) || !waitFor([session] { return !session->isReading(); })
        || !refused.isEmpty()) {
        std::fprintf(stderr, "the catalogue was not opened: %s\n", qUtf8Printable(refused));
        return 1;
    }

    StallWatch stalls;
    QElapsedTimer clock;
    stalls.start();
    clock.start();
    openScheduleFile(main, schedule);
    ScheduleWindow* window = scheduleWindowOf(main);
    auto idle = [window] {
        return window->editor().document() && !window->isBusy() && !window->editor().isJudging();
    };
    if (!window || !waitFor(idle)) {
        std::fprintf(stderr, "the schedule was not opened\n");
        return 1;
    }
    window->view()->viewport()->repaint();
    print("open_seconds", double(clock.nsecsElapsed()) / 1e9);
    print("open_longest_stall_ms", stalls.stop());
    print("rows", double(window->editor().document()->rowCount()));

    if (action == u"export" && argc > 4) {
        stalls.start();
        clock.restart();
        window->exportTo(QString::fromLocal8Bit(argv[4]), QString());
        if (!waitFor([window] { return !window->isBusy(); }))
            return 1;
        print("export_seconds", double(clock.nsecsElapsed()) / 1e9);
        print("export_longest_stall_ms", stalls.stop());
    } else if (action == u"choose") {
        stalls.start();
        clock.restart();
        window->chooseAll();
        if (!waitFor(idle))
            return 1;
        window->view()->viewport()->repaint();
        print("choose_seconds", double(clock.nsecsElapsed()) / 1e9);
        print("choose_longest_stall_ms", stalls.stop());
    } else if (action == u"edit") {
        if (!measureEdits(window, argc > 4 ? std::atoi(argv[4]) : 200))
            return 1;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    print("peak_mib", double(usage.ru_maxrss) / 1024.0);
    window->editor().undoStack()->setClean();
    destroyWindow(main);
    QApplication::processEvents();
    return endProgram();
}
