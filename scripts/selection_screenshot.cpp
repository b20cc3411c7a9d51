// Renders the real selection dialog (弹簧选型, Ctrl+L) for the window's initial inputs with the
// example catalogue to a PNG file: the README's picture of it. Runs without a display on the
// offscreen platform, and reads no remembered catalogue.
#include "app/application.h"
#include "app/handlers.h"
#include "app/layout.h"
#include "runtime/runtime.h"
#include "window_sheet/selection_dialog.h"
#include "window_sheet/sheet_commands.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The example catalogue, whatever the user of this machine opened last.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    describeApplication();
    const QString path
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("selection.png");

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    installSheetCommands(window, onComputeClicked);
    openSelectionDialog(window);
    auto* dialog = window->findChild<SelectionDialog*>();
    bool saved = false;
    if (dialog) {
        // The catalogue is read, and the springs chosen, off the window's thread: the picture is
        // of the table they fill.
        QDeadlineTimer deadline(10'000);
        do
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        while ((dialog->isReading() || dialog->isChoosing()) && !deadline.hasExpired());
        QApplication::processEvents();
        saved = dialog->grab().save(path, "PNG");
    }
    if (!saved)
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    const int status = endProgram();
    return saved ? status : 1;
}
