// The six rigid-body modes of one pump set on its springs, with Google Benchmark: the whole of it
// (the matrices and their eigenproblem, with each mode's shares), and the two parts apart.
#include "modes/mode_isolation.h"
#include "modes/rigid_body_modes.h"
#include "modes/rigid_body_system.h"
#include "supports/support_layout.h"

#include <benchmark/benchmark.h>

namespace {

// The window's weights, the pump 250 mm along and 120 mm across off the centre of N springs on a
// rectangle, so that every mode couples.
struct PumpSet {
    RigidBodyInputs inputs { 1680, 250, -120, 650, 1500, 700, 900, 1643, 30, 20, 100, 2200, 1100,
        200, 20, 0.8 };
    SupportLayout layout;

    explicit PumpSet(int springs)
        : layout(rectangularLayout(springs, 2000, 900))
    {
    }
};

void sixModesOfOneSet(benchmark::State& state)
{
    const PumpSet set(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const RigidBodyModes modes = rigidBodyModes(set.inputs, set.layout.points);
        benchmark::DoNotOptimize(modes);
        if (modes.status != RigidBodyStatus::Valid)
            state.SkipWithError("the set has no modes");
    }
}
BENCHMARK(sixModesOfOneSet)
    ->ArgNames({ "springs" })
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

void theMatricesAlone(benchmark::State& state)
{
    const PumpSet set(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rigidBodySystem(set.inputs, set.layout.points));
}
BENCHMARK(theMatricesAlone)->ArgNames({ "springs" })->Arg(6)->Unit(benchmark::kMicrosecond);

void theEigenproblemAlone(benchmark::State& state)
{
    const PumpSet set(6);
    const RigidBodySystem system = rigidBodySystem(set.inputs, set.layout.points);
    for (auto _ : state)
        benchmark::DoNotOptimize(rigidBodyModes(system));
}
BENCHMARK(theEigenproblemAlone)->Unit(benchmark::kMicrosecond);

// What the sheet adds for each mode at one speed.
void isolationOfTheSixModes(benchmark::State& state)
{
    const PumpSet set(6);
    const RigidBodyModes modes = rigidBodyModes(set.inputs, set.layout.points);
    for (auto _ : state)
        for (const RigidBodyMode& mode : modes.modes)
            benchmark::DoNotOptimize(modeIsolation(mode, 1450, 0.04));
}
BENCHMARK(isolationOfTheSixModes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
