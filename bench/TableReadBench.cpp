// The held table read of one run of 64 shaped phases through a plan whose frames and levels both mix
// (the table read kernels' readThroughPlan), with the 512-bit paths taken or not. First argument: how far the taps
// spread, 0 over 24 table values, 1 over 100, 2 over 400, 3 over the whole cycle; second: 1 with the
// 512-bit paths (where the processor has them), 0 the 256-bit read. The time is per run.
#include <benchmark/benchmark.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/TableReadKernels.h"

#include <array>
#include <cmath>

namespace
{
constexpr int runLength = 64;

void tableReadHeld (benchmark::State& state)
{
    const auto level = state.range (1) == 1 ? vorn::InstructionLevel::avx512 : vorn::InstructionLevel::avx2Fma;
    if (vorn::processorInstructionLevel < level)
    {
        state.SkipWithError ("the processor lacks these instructions");
        return;
    }
    static std::array<vorn::Bank::Frame, 4> frames = []
    {
        std::array<vorn::Bank::Frame, 4> f {};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < vorn::Bank::frameSize; ++i)
                f[(size_t) k][(size_t) i] = std::sin (0.0061359f * (float) ((k + 1) * i));
        return f;
    }();
    vorn::WavetableReadPlan plan;
    plan.low0 = &frames[0];
    plan.low1 = &frames[1];
    plan.high0 = &frames[2];
    plan.high1 = &frames[3];
    plan.u = 0.3f;
    plan.w = 0.6f;
    const double spreads[] { 24.0, 100.0, 400.0, 1024.0 };
    const double spread = spreads[state.range (0)] / vorn::Bank::frameSize;
    std::array<double, runLength> shaped {};
    for (int i = 0; i < runLength; ++i)
        shaped[(size_t) i] = spread < 1.0 ? 0.37 + spread * i / runLength : std::fmod (0.37 + 0.6180339 * i, 1.0);
    const vorn::InstructionLevelSetting setting (level);
    std::array<float, runLength> out {};
    for (auto _ : state)
    {
        vorn::tableReadKernels().taken().readThroughPlan (plan, true, true, shaped.data(), runLength, false, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (tableReadHeld)->ArgNames ({ "spread", "wide512" })->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } });
} // namespace
