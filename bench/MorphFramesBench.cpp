// Morph frame generation: one generated frame per iteration, for each style with and without RMS
// matching (ns per frame); and a 16-frame bank copied and its levels rebuilt, as a morph commit does.
#include "workshops/MorphFrames.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
vorn::Bank::Frame benchFrame (int harmonicStep, float dc)
{
    vorn::Bank::Frame f {};
    for (int i = 0; i < vorn::Bank::frameSize; ++i)
    {
        double v = dc;
        for (int h = 1; h < 200; h += harmonicStep)
            v += 0.5 / h * std::sin (6.283185307179586 * h * i / vorn::Bank::frameSize + 0.1 * h);
        f[(size_t) i] = (float) v;
    }
    return f;
}

void generateMorphFrameBench (benchmark::State& state)
{
    const auto style = (int) state.range (0);
    const bool matchRms = state.range (1) != 0;
    const auto a = benchFrame (1, 0.05f);
    const auto b = benchFrame (3, -0.02f);
    float t = 0.37f;
    for (auto _ : state)
    {
        auto frame = vorn::generateMorphFrame (a.data(), b.data(), t, style, matchRms);
        benchmark::DoNotOptimize (frame);
        t = t > 0.9f ? 0.1f : t + 0.013f;
    }
    state.SetLabel (std::string ("style ") + std::to_string (style) + (matchRms ? ", matchRms" : ""));
}

void morphBankCopyAndLevels16 (benchmark::State& state)
{
    auto current = std::make_shared<vorn::Bank>();
    current->frameCount = 16;
    for (int f = 0; f < 16; ++f)
        current->frames[(size_t) f] = benchFrame (1 + f % 4, 0.0f);
    current->rebuildMipLevels (true);

    for (auto _ : state)
    {
        auto copy = std::make_shared<vorn::Bank> (*current);
        copy->rebuildMipLevels (false);
        benchmark::DoNotOptimize (copy.get());
    }
}
} // namespace

BENCHMARK (generateMorphFrameBench)->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })->Unit (benchmark::kNanosecond);
BENCHMARK (morphBankCopyAndLevels16)->Unit (benchmark::kMicrosecond);
