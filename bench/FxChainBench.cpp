// The effects chain over runs of 16 output samples. One iteration is one second of 48 kHz stereo noise (48,000
// samples); the "realtime" counter is seconds of audio processed per second of wall time.
#include <benchmark/benchmark.h>

#include <JuceHeader.h>

#include "engine/effects/FxChain.h"
#include "engine/parameters/ParameterTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace
{
namespace param = vorn::param;

constexpr int samplesPerIteration = 48000;
constexpr int stretch = 16; // the audio callback hands the chain runs of up to 16 samples

std::vector<float> makeNoise (std::uint32_t seed)
{
    std::vector<float> noise ((size_t) samplesPerIteration);
    for (auto& v : noise)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        v = 0.5f * ((float) (seed >> 8) / 8388608.0f - 1.0f);
    }
    return noise;
}

// Argument: 0 every effect off (the bypass), 1 all four on (distortion, chorus, delay, reverb),
// 2 all four on with the phaser, a synced delay and tanh distortion swapped for the fold.
void fxChainStereoNoise (benchmark::State& state)
{
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    if (state.range (0) != 0)
        for (int k : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
            values[(size_t) k] = 1.0f;
    if (state.range (0) == 2)
    {
        values[param::distMode] = 2.0f;
        values[param::modFxMode] = 2.0f;
        values[param::delayClock] = 5.0f;
    }

    vorn::FxChain chain;
    chain.prepare (48000.0, values.data());
    const auto left = makeNoise (0x1234567u), right = makeNoise (0x7654321u);
    juce::ScopedNoDenormals noDenormals; // as in the audio callback

    std::vector<float> outLeft = left, outRight = right;
    for (auto _ : state)
    {
        std::copy (left.begin(), left.end(), outLeft.begin());
        std::copy (right.begin(), right.end(), outRight.begin());
        for (int i = 0; i < samplesPerIteration; i += stretch)
            chain.process (outLeft.data() + i, outRight.data() + i, stretch, values.data(), 120.0);
        benchmark::DoNotOptimize (outLeft.data());
        benchmark::DoNotOptimize (outRight.data());
    }
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    state.SetItemsProcessed (state.iterations() * samplesPerIteration);
}
BENCHMARK (fxChainStereoNoise)->ArgName ("effects")->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace
