// Choosing a spring from a generated catalogue for one pump set, with Google Benchmark: the rule
// over every model (target: under 1 ms for 1,000 models), beside what it is made of, one sheet's
// verdicts and one whole sheet, and what the batch tool does for a row it chooses for.
#include "bench/generated_catalogue.h"
#include "selection/catalogue_reader.h"
#include "selection/spring_selection.h"
#include "selection/spring_sheet.h"

#include <QString>
#include <QThreadPool>
#include <benchmark/benchmark.h>

namespace {

// With a layout, the pump's centre of gravity 150 mm along a 1800 × 900 mm base, so that every
// model's sheet also finds the loads support by support and checks the heaviest.
SheetInputs pumpSet(bool variableSpeed, bool layout = false)
{
    SheetInputs set;
    set.W1 = sheetFieldFromText(QStringLiteral("1680"));
    set.W2 = sheetFieldFromText(QStringLiteral("1643"));
    set.N = sheetFieldFromText(QStringLiteral("4"));
    set.D = sheetFieldFromText(QStringLiteral("0.04"));
    set.n = sheetFieldFromText(QStringLiteral("1450"));
    if (variableSpeed)
        set.nMin = sheetFieldFromText(QStringLiteral("980"));
    if (layout) {
        set.Lx = sheetFieldFromText(QStringLiteral("1800"));
        set.Ly = sheetFieldFromText(QStringLiteral("900"));
        set.x1 = sheetFieldFromText(QStringLiteral("150"));
        set.y1 = sheetFieldFromText(QStringLiteral("0"));
    }
    return set;
}

SpringCatalogue catalogueOf(int models)
{
    auto read = readCatalogue(
        QByteArray::fromStdString(generatedCatalogue(models)), QStringLiteral("generated.csv"));
    return std::holds_alternative<SpringCatalogue>(read) ? std::get<SpringCatalogue>(read)
                                                         : SpringCatalogue {};
}

// On the caller's thread alone, or with a pool of workers kept from one choice to the next, as the
// dialog and the batch tool keep theirs.
void chooseFromTheCatalogue(benchmark::State& state)
{
    const SpringCatalogue catalogue = catalogueOf(static_cast<int>(state.range(0)));
    const SheetInputs set = pumpSet(state.range(1) != 0, state.range(3) != 0);
    QThreadPool pool;
    QThreadPool* workers = state.range(2) != 0 ? &pool : nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(chooseSpring(set, catalogue, workers));
    state.counters["models"] = static_cast<double>(catalogue.models.size());
    state.counters["per model"] = benchmark::Counter(static_cast<double>(catalogue.models.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(chooseFromTheCatalogue)
    ->ArgNames({ "models", "lowest speed", "workers", "layout" })
    ->Args({ 1000, 0, 0, 0 })
    ->Args({ 1000, 1, 0, 0 })
    ->Args({ 1000, 0, 1, 0 })
    ->Args({ 1000, 1, 1, 0 })
    ->Args({ 1000, 0, 0, 1 })
    ->Args({ 1000, 0, 1, 1 })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// One model's sheet as the rule builds it: the results and the verdicts, no texts.
void oneSheetsVerdicts(benchmark::State& state)
{
    const SpringCatalogue catalogue = catalogueOf(2);
    const SheetInputs inputs
        = withModel(pumpSet(true, state.range(0) != 0), catalogue.models.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(sheetVerdicts(inputs));
}
BENCHMARK(oneSheetsVerdicts)->ArgNames({ "layout" })->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same model's whole sheet, with its texts, curve and advice.
void oneWholeSheet(benchmark::State& state)
{
    const SpringCatalogue catalogue = catalogueOf(2);
    const SheetInputs inputs = withModel(pumpSet(true), catalogue.models.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSheet(inputs));
}
BENCHMARK(oneWholeSheet)->Unit(benchmark::kMicrosecond);

// What orvelan-sheet does for a row it chooses for: the rule, then the chosen model's whole sheet
// with the section, whose lines are worded by the sheets of the models it shows; with the tool's
// workers.
void aRowChosenFor(benchmark::State& state)
{
    const SpringCatalogue catalogue = catalogueOf(static_cast<int>(state.range(0)));
    const SheetInputs set = pumpSet(false);
    QThreadPool workers;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            buildCatalogueSheet(applyCatalogue(set, catalogue, true, &workers), catalogue));
}
BENCHMARK(aRowChosenFor)->ArgNames({ "models" })->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
