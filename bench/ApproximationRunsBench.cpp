// The run forms of the sine and the drive's tanh against one scalar call per value, over runs of 64
// values. The reported time is nanoseconds per run.
#include <benchmark/benchmark.h>

#include "engine/dsp/ApproximationRuns.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"

#include <array>

namespace
{
constexpr int approximationRunLength = 64;

template <typename Fill>
std::array<float, approximationRunLength> driveInputs (Fill&& fill)
{
    std::array<float, approximationRunLength> x {};
    for (int i = 0; i < approximationRunLength; ++i)
        x[(size_t) i] = fill (i);
    return x;
}

void driveTanhScalarCalls (benchmark::State& state)
{
    const auto x = driveInputs ([] (int i) { return -3.0f + 0.09f * (float) i; });
    std::array<float, approximationRunLength> out {};
    for (auto _ : state)
    {
        for (int i = 0; i < approximationRunLength; ++i)
            out[(size_t) i] = vorn::driveTanh (x[(size_t) i]);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (driveTanhScalarCalls);

void driveTanhRunCall (benchmark::State& state)
{
    const auto x = driveInputs ([] (int i) { return -3.0f + 0.09f * (float) i; });
    std::array<float, approximationRunLength> out {};
    for (auto _ : state)
    {
        vorn::driveTanhRun (x.data(), approximationRunLength, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (driveTanhRunCall);

void cycleSineScalarCalls (benchmark::State& state)
{
    std::array<double, approximationRunLength> phases {};
    for (int i = 0; i < approximationRunLength; ++i)
        phases[(size_t) i] = 0.0157 * i;
    std::array<float, approximationRunLength> out {};
    for (auto _ : state)
    {
        for (int i = 0; i < approximationRunLength; ++i)
            out[(size_t) i] = (float) vorn::cycleSine (phases[(size_t) i]);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (cycleSineScalarCalls);

void cycleSineRunCall (benchmark::State& state)
{
    std::array<double, approximationRunLength> phases {};
    for (int i = 0; i < approximationRunLength; ++i)
        phases[(size_t) i] = 0.0157 * i;
    std::array<float, approximationRunLength> out {};
    for (auto _ : state)
    {
        vorn::cycleSineRun (phases.data(), approximationRunLength, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (cycleSineRunCall);
} // namespace
