// One oscillator over a run of 64 sub-samples with settled shaping values: 64 shapeOscillator calls
// against one shapeOscillatorRun. Argument: 0 all shaping neutral, 1 bend, asymmetry, sync, phase
// distortion and fold all active, 2 bend only, 3 the phase shaping without scan and fold, 4 scan and fold
// without phase shaping. The reported time is nanoseconds per run.
#include <benchmark/benchmark.h>

#include "engine/banks/DefaultBank.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/OscillatorRun.h"
#include "engine/voice/OscillatorShaping.h"

#include <array>
#include <cmath>

namespace
{
constexpr int runLength = 64;

struct RunSetting
{
    std::shared_ptr<vorn::Bank> bank = vorn::makeDefaultBank();
    std::array<float, 6> group { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    std::array<double, runLength> phases {};

    explicit RunSetting (int shaping)
    {
        if (shaping == 1)
            group = { 0.4f, 0.3f, -0.2f, 2.5f, 1.5f, 0.4f };
        else if (shaping == 2)
            group = { 0.0f, 0.3f, 0.0f, 1.0f, 0.0f, 0.0f };
        else if (shaping == 3)
            group = { 0.0f, 0.3f, -0.2f, 2.5f, 0.0f, 0.4f }; // the phase shaping alone
        else if (shaping == 4)
            group = { 0.4f, 0.0f, 0.0f, 1.0f, 1.5f, 0.0f }; // scan and fold alone
        for (int i = 0; i < runLength; ++i)
            phases[(size_t) i] = 0.01 + 0.0151 * i + 0.05 * std::sin (0.3 * i); // a phase-modulated ramp
    }
};

// One shapeOscillator call per sub-sample of a run, the frequency rising by glide Hz per sub-sample.
void runScalarCalls (benchmark::State& state, double glide)
{
    RunSetting s ((int) state.range (0));
    vorn::MipCache cache;
    vorn::BendExponentCache bendCache;
    std::array<float, runLength> out {};
    for (auto _ : state)
    {
        for (int i = 0; i < runLength; ++i)
            out[(size_t) i] = vorn::shapeOscillator (*s.bank, s.group.data(), s.phases[(size_t) i], 440.0 + glide * i, 192000.0,
                                                     true, &cache, &bendCache);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}

void oscillatorRunScalarCalls (benchmark::State& state)
{
    runScalarCalls (state, 0.0);
}
BENCHMARK (oscillatorRunScalarCalls)->ArgName ("shaped")->DenseRange (0, 4);

// Second argument: the instruction level (0 baseline, 1 avx2, 2 avx2Fma, 3 avx512), lowered to what the
// processor offers.
void oscillatorRunVector (benchmark::State& state)
{
    RunSetting s ((int) state.range (0));
    const vorn::InstructionLevelSetting setting ((vorn::InstructionLevel) state.range (1));
    vorn::MipCache cache;
    vorn::BendExponentCache bendCache;
    std::array<float, runLength> out {};
    for (auto _ : state)
    {
        vorn::shapeOscillatorRun (*s.bank, s.group.data(), s.phases.data(), runLength, 440.0, 192000.0, true, cache,
                                  bendCache, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
// The same run with its frequency gliding (a new mip level every sub-sample), shaping as above.
void oscillatorRunGliding (benchmark::State& state)
{
    RunSetting s ((int) state.range (0));
    std::array<double, runLength> frequencies {};
    for (int i = 0; i < runLength; ++i)
        frequencies[(size_t) i] = 440.0 + 0.5 * i;
    vorn::MipCache cache;
    vorn::BendExponentCache bendCache;
    std::array<float, runLength> out {};
    for (auto _ : state)
    {
        vorn::shapeOscillatorRunAtFrequencies (*s.bank, s.group.data(), s.phases.data(), frequencies.data(), runLength, 192000.0,
                                               true, cache, bendCache, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (oscillatorRunGliding)->ArgName ("shaped")->Arg (0)->Arg (1);

void oscillatorRunGlidingScalarCalls (benchmark::State& state)
{
    runScalarCalls (state, 0.5);
}
BENCHMARK (oscillatorRunGlidingScalarCalls)->ArgName ("shaped")->Arg (0)->Arg (1);

BENCHMARK (oscillatorRunVector)->ArgNames ({ "shaped", "level" })->ArgsProduct ({ { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3 } });
} // namespace
