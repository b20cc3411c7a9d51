// How long the program's work takes: the calculation, the conversions, one whole click on "计算",
// and building the main window (most of start-up), measured against a bare window of 61 plain
// widgets so that the cost of the program's own building shows apart from the toolkit's.
#include "app/layout.h"
#include "calc/handlers.h"
#include "calc/isolation.h"
#include "runtime/numbers.h"
#include "runtime/runtime.h"
#include "runtime/window_builder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

void computeIsolationWithInitialInputs(benchmark::State& state)
{
    // In member order W1, W2, N, K, D, n, with the values the window starts with. Not const,
    // because DoNotOptimize must make the compiler assume they change on each pass; otherwise the
    // result could be computed once and reused.
    IsolationInputs inputs { 1680, 1643, 4, 20, 0.04, 1450 };
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(computeIsolation(inputs));
    }
}
BENCHMARK(computeIsolationWithInitialInputs);

void readFullwidthNumeral(benchmark::State& state)
{
    // Ideographic spaces around fullwidth digits and point; built outside the loop so that only
    // the reading is timed.
    const QString text = QStringLiteral("\u3000１６４３．０４\u3000");
    for (auto _ : state)
        benchmark::DoNotOptimize(textToNumber(text));
}
BENCHMARK(readFullwidthNumeral);

void writeFifteenDigits(benchmark::State& state)
{
    // 1450 / 60 as a double, a quotient whose digits do not end.
    double value = 24.166666666666668;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(numberToText(value));
    }
}
BENCHMARK(writeFifteenDigits);

void clickCompute(benchmark::State& state)
{
    // onComputeClicked works on the start window, so one must be loaded first. The library may
    // call this function several times with different iteration counts; each call loads and
    // deletes its own window, outside the timed loop.
    loadStartWindow(mainWindow);
    for (auto _ : state)
        onComputeClicked();
    delete startWindow();
}
BENCHMARK(clickCompute);

void buildMainWindow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildWindow(mainWindow));
}
BENCHMARK(buildMainWindow);

void buildBareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        // Destroyed at the end of each pass together with its child controls, so the time includes
        // tearing them down.
        auto window = std::make_unique<QWidget>();
        for (const ControlLayout& row : mainWindowLayout) {
            QWidget* control = nullptr;
            if (row.kind == ControlKind::EditBox)
                control = new QLineEdit(row.text.toString(), window.get());
            else if (row.kind == ControlKind::PushButton)
                control = new QPushButton(row.text.toString(), window.get());
            else
                control = new QLabel(row.text.toString(), window.get());
            // Only text and geometry are taken from the row; style, name and click handler are
            // left out.
            control->setGeometry(row.left, row.top, row.width, row.height);
        }
        benchmark::DoNotOptimize(window);
    }
}
BENCHMARK(buildBareWindow);

} // namespace

int main(int argc, char* argv[])
{
    // Must come before the QApplication, which picks its platform as it is constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
