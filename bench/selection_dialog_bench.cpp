// The selection dialog's table refilled after a change of target, on a generated catalogue: from
// the target's new text to the table repainted (the rule run again over every model, the rows
// reset, the visible ones drawn), against one 16 ms frame.
//   orvelan_selection_dialog_bench [MODELS [ROUNDS]]     (1000 200 unless given)
#include "app/handlers.h"
#include "app/layout.h"
#include "bench/generated_catalogue.h"
#include "bench/statistics.h"
#include "runtime/runtime.h"
#include "window_sheet/candidate_table.h"
#include "window_sheet/selection_dialog.h"
#include "window_sheet/sheet_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const int models = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
    if (models <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [MODELS [ROUNDS]]\n", argv[0]);
        return 64;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the user's remembered catalogue stays as it is
    QApplication application(argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QByteArray::fromStdString(generatedCatalogue(models))) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    installSheetCommands(window, onComputeClicked);
    openSelectionDialog(window);
    auto* dialog = window->findChild<SelectionDialog*>();
    if (!dialog) {
        std::fprintf(stderr, "the dialog did not open\n");
        return 1;
    }
    dialog->openCatalogue(path);
    QApplication::processEvents();
    auto* target = dialog->findChild<QLineEdit*>(QStringLiteral("target"));
    auto* view = dialog->findChild<QTableView*>(QStringLiteral("candidates"));
    if (!target || !view || dialog->table().rowCount() != models) {
        std::fprintf(stderr, "the dialog does not show the generated catalogue\n");
        return 1;
    }

    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<std::size_t>(rounds));
    const char* targets[] = { "90", "95", "97.5", "" };
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        target->setText(QString::fromLatin1(targets[round % 4]));
        view->viewport()->repaint();
        milliseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    std::printf("%d models, %d changes of target\n", models, rounds);
    printSpread("target changed to table repainted", milliseconds, "ms");
    // Every change of target, not only a typical one, should land within a frame.
    const double frame = 16.0;
    const double p99 = quantile(milliseconds, 0.99);
    std::printf("%-34s p99    %9.3f ms   target <= %.0f ms  %s\n", "against one frame", p99, frame,
        p99 <= frame ? "met" : "MISSED");
    const int status = endProgram();
    return status;
}
