// The calculation and the conversions, with Google Benchmark, against two floors of the
// calculation: its two calls of the power function, which no order of operations can avoid, and its
// dependency chain, the operations that each wait for the one before, which no processor can
// overlap.
#include "bench/statistics.h"
#include "calc/isolation.h"
#include "calc/power.h"
#include "model/numbers.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

void computeIsolationWithInitialInputs(benchmark::State& state)
{
    IsolationInputs inputs { 1680, 1643, 4, 20, 0.04, 1450 };
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(computeIsolation(inputs));
    }
}
BENCHMARK(computeIsolationWithInitialInputs);

// The two square roots of computeIsolation for the initial inputs, 9800/δ and the transmissibility
// quotient q, as two independent calls, which the processor may overlap.
void twoPowerCalls(benchmark::State& state)
{
    double stiffnessTerm = 9800 / 20.76875;
    double quotient = 0.0526870144;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stiffnessTerm);
        benchmark::DoNotOptimize(quotient);
        benchmark::DoNotOptimize(power(stiffnessTerm, 0.5));
        benchmark::DoNotOptimize(power(quotient, 0.5));
    }
}
BENCHMARK(twoPowerCalls);

// The same two calls, the second waiting for the first's result, as q waits for fo in the
// calculation.
void twoChainedPowerCalls(benchmark::State& state)
{
    double stiffnessTerm = 9800 / 20.76875;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stiffnessTerm);
        benchmark::DoNotOptimize(power(power(stiffnessTerm, 0.5), 0.5));
    }
}
BENCHMARK(twoChainedPowerCalls);

// The longest chain of operations in computeIsolation that each need the result of the one before:
// the same operations in the same order (seven divisions and two powers among them), from inputs
// the compiler cannot see, without the results that hang off the chain (W, f) and without storing
// the others. computeIsolation cannot be faster than this.
double isolationDependencyChain(const IsolationInputs& in)
{
    const double delta = (in.W1 + in.W2) / in.N / in.K;
    const double fo = power(9800.0 / delta, 0.5) / 6.28;
    const double lambda = in.n / 60.0 / fo;
    const double damping = in.D * lambda * in.D * lambda * 4.0;
    const double detuning = 1.0 - lambda * lambda;
    const double q = (damping + 1.0) / (detuning * detuning + damping);
    const double eta = power(q, 0.5) * 100.0;
    return (1.0 - eta / 100.0) * 100.0;
}

void dependencyChain(benchmark::State& state)
{
    IsolationInputs inputs { 1680, 1643, 4, 20, 0.04, 1450 };
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(isolationDependencyChain(inputs));
    }
}
BENCHMARK(dependencyChain);

void readFullwidthNumeral(benchmark::State& state)
{
    const QString text = QStringLiteral("\u3000１６４３．０４\u3000");
    for (auto _ : state)
        benchmark::DoNotOptimize(textToNumber(text));
}
BENCHMARK(readFullwidthNumeral);

void readPlainNumeral(benchmark::State& state)
{
    const QString text = QStringLiteral("1643.04");
    for (auto _ : state)
        benchmark::DoNotOptimize(textToNumber(text));
}
BENCHMARK(readPlainNumeral);

void writeFifteenDigits(benchmark::State& state)
{
    double value = 24.166666666666668;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(numberToText(value));
    }
}
BENCHMARK(writeFifteenDigits);

// Prints the usual table and keeps each benchmark's time per iteration for the ratio below it.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto time = [&](const char* name) {
        const auto found = reporter.nanoseconds.find(name);
        return found == reporter.nanoseconds.end() ? 0.0 : found->second;
    };
    const double compute = time("computeIsolationWithInitialInputs");
    if (time("twoPowerCalls") > 0 && time("twoChainedPowerCalls") > 0) {
        printRatio("computeIsolation / two power calls", { compute / time("twoPowerCalls") }, 1.2);
        printRatio(
            "computeIsolation / two chained", { compute / time("twoChainedPowerCalls") }, 1.2);
    }
    if (time("dependencyChain") > 0)
        printRatio(
            "computeIsolation / dependency chain", { compute / time("dependencyChain") }, 1.2);
    return 0;
}
