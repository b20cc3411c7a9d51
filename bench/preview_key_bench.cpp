// A key typed into the preview's form with a thousand supports laid out, a sheet of nineteen
// pages: the window's thread from the key to its return (the sheet built again, its pages left to
// be drawn on the preview's own thread), against 100 ms, and then how long the pages take to show.
//   orvelan_preview_key_bench [KEYS [ROUNDS]]     (200 5 unless given)
#include "app/handlers.h"
#include "app/layout.h"
#include "bench/statistics.h"
#include "runtime/runtime.h"
#include "window_sheet/sheet_commands.h"
#include "window_sheet/sheet_preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>

namespace {

// Spins the event loop until the preview shows its latest pages; the time it took, in ms.
double untilPagesShown(SheetPreview& preview, int pages)
{
    QElapsedTimer clock;
    clock.start();
    while ((preview.drawingPages() || preview.pagesShown() != pages) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    const int keys = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (keys <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: %s [KEYS [ROUNDS]]\n", argv[0]);
        return 64;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);

    loadStartWindow(mainWindow);
    QWidget* window = startWindow();
    installSheetCommands(window, onComputeClicked);
    setControlText(window, u"编辑框4", QStringLiteral("1000"));
    openSheetPreview(window);
    auto* preview = window->findChild<SheetPreview*>();
    if (!preview) {
        std::fprintf(stderr, "the preview did not open\n");
        return 1;
    }
    for (const auto& [field, typed] :
        { std::pair { "支座纵向总距", "150000" }, std::pair { "支座横向距离", "1200" },
            std::pair { "水泵重心纵向偏移", "300" }, std::pair { "水泵重心横向偏移", "0" } })
        preview->findChild<QLineEdit*>(QString::fromUtf8(field))->setText(QString::fromUtf8(typed));
    const int pages = 19;
    untilPagesShown(*preview, pages);
    if (preview->sheet().supports->lines.size() != 1000 || preview->pagesShown() != pages) {
        std::fprintf(stderr, "the preview does not show the thousand supports' %d pages\n", pages);
        return 1;
    }
    auto* name = preview->findChild<QLineEdit*>(QStringLiteral("工程名称"));

    std::vector<double> perKey, shown;
    for (int round = 0; round < rounds; ++round) {
        name->clear();
        untilPagesShown(*preview, pages);
        for (int key = 0; key < keys; ++key) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(name, Qt::Key(Qt::Key_A + key % 26));
            perKey.push_back(double(clock.nsecsElapsed()) / 1e6);
            QApplication::processEvents(); // as between two keys typed
        }
        shown.push_back(untilPagesShown(*preview, pages));
    }
    std::printf("preview key at N = 1000, %d keys x %d rounds\n", keys, rounds);
    printSpread("the window's thread for a key", perKey, "ms");
    std::printf("%-34s p99 %12.3f ms\n", "", quantile(perKey, 0.99));
    const double worst = *std::max_element(perKey.begin(), perKey.end());
    std::printf(
        "%-34s max %12.3f ms   target < 100 ms  %s\n", "", worst, worst < 100 ? "met" : "MISSED");
    printSpread("pages shown after the last key", shown, "ms");
    return 0;
}
