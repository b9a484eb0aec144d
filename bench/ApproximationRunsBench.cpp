// The run form of the sine against one scalar call per value, over runs of 64 values. The reported time
// is nanoseconds per run.
#include <benchmark/benchmark.h>

#include "engine/dsp/ApproximationRuns.h"
#include "engine/dsp/CycleSine.h"

#include <array>

namespace
{
// Both benchmarks fill the same phase table before timing starts, then time turning it into
// floats, so their results compare directly.
constexpr int approximationRunLength = 64;

void cycleSineScalarCalls (benchmark::State& state)
{
    std::array<double, approximationRunLength> phases {};
    // The phases climb from 0 to 0.0157 * 63 = 0.9891, staying below 1.
    for (int i = 0; i < approximationRunLength; ++i)
        phases[(size_t) i] = 0.0157 * i;
    std::array<float, approximationRunLength> out {};
    for (auto _ : state)
    {
        for (int i = 0; i < approximationRunLength; ++i)
            out[(size_t) i] = (float) vorn::cycleSine (phases[(size_t) i]);
        // Exposing the pointer and then clobbering memory makes the stored floats count as read;
        // without the pair the compiler could drop the stores and the sines with them.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (cycleSineScalarCalls);

void cycleSineRunCall (benchmark::State& state)
{
    std::array<double, approximationRunLength> phases {};
    // Keep this step equal to the scalar benchmark's, or the two times cover different inputs.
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
