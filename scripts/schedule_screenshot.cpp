// Renders the real schedule window (水泵表) on the example schedule with the example catalogue to a
// PNG file: the README's picture of it. Runs without a display on the offscreen platform, and
// reads no remembered catalogue or list of files.
#include "app/application.h"
#include "app/handlers.h"
#include "app/layout.h"
#include "runtime/runtime.h"
#include "schedule_window/schedule_door.h"
#include "schedule_window/schedule_view.h"
#include "schedule_window/schedule_window.h"
#include "window_sheet/sheet_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    describeApplication();
    const QString schedule = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString path
        = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("schedule.png");

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    installSheetCommands(window, onComputeClicked, { scheduleCommand(window) });
    openScheduleFile(window, schedule);
    ScheduleWindow* opened = scheduleWindowOf(window);
    QElapsedTimer clock;
    clock.start();
    while (opened
        && !(opened->editor().document() && !opened->isBusy() && !opened->editor().isJudging())
        && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    bool saved = false;
    if (opened && opened->editor().document()) {
        opened->resize(1180, 360);
        opened->view()->setCurrentIndex(opened->view()->model()->index(1, 0));
        QApplication::processEvents();
        // The results and verdicts in view beside the tag, which stays where it is.
        opened->view()->horizontalScrollBar()->setValue(
            opened->view()->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        saved = opened->grab().save(path, "PNG");
    }
    if (!saved)
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    const int status = endProgram();
    return saved ? status : 1;
}
