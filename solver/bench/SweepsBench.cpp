#include "Sweeps.h"

#include <benchmark/benchmark.h>

namespace {

// A textbook problem: 2 kg of air at 300 K in 1.5 m³, heated by 10 K at
// constant pressure; most groups fire somewhere in the four sweeps.
TQuantityValues AirProblem()
{
    TQuantityValues values;
    values[qMass] = 2;
    values[qMolarMass] = 0.029;
    values[qTemperature] = 300;
    values[qVolume] = 1.5;
    values[qDeltaT] = 10;
    return values;
}

void RunSweepsStandardPlan(benchmark::State& state)
{
    const TQuantityValues problem = AirProblem();
    for (auto _ : state) {
        TQuantityValues values = problem;
        RunSweeps(values, StandardPlan, true);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(RunSweepsStandardPlan);

void RunSweepsRecorded(benchmark::State& state)
{
    const TQuantityValues problem = AirProblem();
    for (auto _ : state) {
        TQuantityValues values = problem;
        TSweepRecord record;
        TSweepRecorder recorder(record);
        RunSweeps(values, StandardPlan, true, recorder);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(RunSweepsRecorded);

}  // namespace
