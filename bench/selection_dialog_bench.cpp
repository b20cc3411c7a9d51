// The selection dialog on a generated catalogue, on the offscreen platform:
// - opening it: the longest the window's event loop goes unanswered from 打开型录 to the table
//   shown (the file is read on a thread of its own, and only the table's fill is the window's);
// - the table refilled after a change of target: from the target's new text to the table
//   repainted (the rule run again over every model on a thread of its own, the rows reset, the
//   visible ones drawn), against one 16 ms frame for 1,000 models and the 100 ms a key may take
//   for 100,000; and the longest stall of the event loop meanwhile, against 100 ms.
//   orvelan_selection_dialog_bench [MODELS [ROUNDS]]     (1,000 × 200, then 100,000 × 20)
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
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct Figures {
    double openingStall; // ms, the longest gap between the event loop's turns while opening
    double openingTotal; // ms, from 打开型录 to the table shown
    std::vector<double> refillStalls; // ms, the same for each change of target
    std::vector<double> refills; // ms, each change of target to the table repainted
};

// A timer that turns as often as the event loop lets it: its largest gap is the longest the
// window went without answering.
class StallWatch {
public:
    StallWatch()
    {
        turns_.setInterval(0);
        QObject::connect(&turns_, &QTimer::timeout, [this] { turn(); });
    }
    void start()
    {
        longest_ = 0.0;
        sinceLastTurn_.start();
        turns_.start();
    }
    // The longest gap since start, the one running up to now included.
    double stop()
    {
        turn();
        turns_.stop();
        return longest_;
    }
    void turn()
    {
        longest_ = std::max(longest_, static_cast<double>(sinceLastTurn_.nsecsElapsed()) / 1e6);
        sinceLastTurn_.restart();
    }

private:
    QTimer turns_;
    QElapsedTimer sinceLastTurn_;
    double longest_ = 0.0;
};

// Turns the event loop until the dialog has its table.
void waitForTable(const SelectionDialog* dialog, StallWatch& watch)
{
    while (dialog->isReading() || dialog->isChoosing()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        watch.turn();
    }
    QApplication::processEvents();
}

// One dialog on a catalogue of `models`, opened `rounds` times over for its target.
bool measure(int models, int rounds, Figures& figures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QByteArray::fromStdString(generatedCatalogue(models))) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    file.close();

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    installSheetCommands(window, onComputeClicked);
    openSelectionDialog(window);
    auto* dialog = window->findChild<SelectionDialog*>();
    if (!dialog) {
        std::fprintf(stderr, "the dialog did not open\n");
        return false;
    }

    // The catalogue remembered from a run before is read first, if there is one.
    StallWatch watch;
    waitForTable(dialog, watch);

    QElapsedTimer opening;
    opening.start();
    watch.start();
    dialog->openCatalogue(path);
    watch.turn();
    waitForTable(dialog, watch);
    figures.openingStall = watch.stop();
    figures.openingTotal = static_cast<double>(opening.nsecsElapsed()) / 1e6;

    auto* target = dialog->findChild<QLineEdit*>(QStringLiteral("target"));
    auto* view = dialog->findChild<QTableView*>(QStringLiteral("candidates"));
    if (!target || !view || dialog->table().rowCount() != models) {
        std::fprintf(stderr, "the dialog does not show the generated catalogue\n");
        return false;
    }
    figures.refills.reserve(static_cast<std::size_t>(rounds));
    const char* targets[] = { "90", "95", "97.5", "" };
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        watch.start();
        target->setText(QString::fromLatin1(targets[round % 4]));
        watch.turn();
        waitForTable(dialog, watch);
        view->viewport()->repaint();
        figures.refillStalls.push_back(watch.stop());
        figures.refills.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    destroyWindow(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void report(int models, int rounds, const Figures& figures, double frame)
{
    std::printf("%d models, %d changes of target\n", models, rounds);
    std::printf("%-34s %9.3f ms   target <= 100 ms  %s   (%.3f ms to the table shown)\n",
        "opening: longest stall", figures.openingStall,
        figures.openingStall <= 100.0 ? "met" : "MISSED", figures.openingTotal);
    printSpread("target changed to table repainted", figures.refills, "ms");
    // At a thousand models every change of target, not only a typical one, should land within a
    // frame; at 100,000 a typical one within the 100 ms asked.
    const bool large = models >= 100'000;
    const double p99 = quantile(figures.refills, 0.99);
    const double middle = median(figures.refills);
    const double judged = large ? middle : p99;
    std::printf("%-34s p99    %9.3f ms\n", "", p99);
    std::printf("%-34s %s %9.3f ms   target <= %.0f ms  %s\n",
        large ? "dialog refill at 100,000 models" : "against one frame",
        large ? "median" : "p99   ", judged, frame, judged <= frame ? "met" : "MISSED");
    printSpread("  its longest stall", figures.refillStalls, "ms");
    const double worst
        = *std::max_element(figures.refillStalls.begin(), figures.refillStalls.end());
    std::printf("%-34s max    %9.3f ms   target <= 100 ms  %s\n", "", worst,
        worst <= 100.0 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::pair<int, int>> runs { { 1000, 200 }, { 100'000, 20 } };
    if (argc > 1)
        runs = { { std::atoi(argv[1]), argc > 2 ? std::atoi(argv[2]) : 200 } };
    for (const auto& [models, rounds] : runs) {
        if (models <= 0 || rounds <= 0) {
            std::fprintf(stderr, "usage: %s [MODELS [ROUNDS]]\n", argv[0]);
            return 64;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the user's remembered catalogue stays as it is
    QApplication application(argc, argv);

    for (const auto& [models, rounds] : runs) {
        Figures figures {};
        if (!measure(models, rounds, figures))
            return 1;
        report(models, rounds, figures, models >= 100'000 ? 100.0 : 16.0);
    }
    return endProgram();
}
