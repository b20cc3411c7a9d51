#include "app/start_up.h"

#include "app/application.h"
#include "app/handlers.h"
#include "app/layout.h"
#include "runtime/font_preload.h"
#include "runtime/runtime.h"
#include "schedule_window/schedule_door.h"
#include "window_sheet/sheet_commands.h"

#include <QApplication>
#include <QTimer>
#include <cfenv>

int runApplication(int& argc, char** argv)
{
    // Round to nearest with every exception masked: a division by zero must show as ∞ and 0/0 as
    // NaN in the result fields, never stop the program.
    std::fesetenv(FE_DFL_ENV);

    // Made before the application object, so that reading the font configuration overlaps with
    // connecting to the display.
    FontPreload fonts;
    QApplication application(argc, argv);
    fonts.listFonts();
    describeApplication();

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    // The selection dialog ends by running what 计算 runs: this very handler, handed over here
    // since the window's commands cannot see the application; the schedule window is a door of
    // its own beside them.
    installSheetCommands(window, onComputeClicked, { scheduleCommand(window) });
    acceptScheduleDrops(window);
    // A file named on the command line ("Open with", a file dropped onto the program) opens in
    // the schedule window once the main window is up.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        QTimer::singleShot(
            0, window, [window, path = arguments.at(1)] { openScheduleFile(window, path); });
    fonts.finish();
    runMessageLoop(0);
    return endProgram(); // the application and with it the toolkit are released as this returns
}
