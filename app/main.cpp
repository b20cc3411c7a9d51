#include "app/application.h"
#include "app/layout.h"
#include "runtime/runtime.h"
#include "window_sheet/sheet_commands.h"

#include <QApplication>
#include <cfenv>

int main(int argc, char* argv[])
{
    // Round to nearest with every exception masked: a division by zero must show as ∞ and 0/0 as
    // NaN in the result fields, never stop the program.
    std::fesetenv(FE_DFL_ENV);

    QApplication application(argc, argv);
    describeApplication();

    loadStartWindow(mainWindow);
    installSheetCommands(startWindow());
    runMessageLoop(0);
    return endProgram(); // the application and with it the toolkit are released as main returns
}
