// One oscillator over a run of 64 sub-samples whose shaping values move every sub-sample (as a route
// moves them): 64 shapeOscillator calls against one shapeOscillatorRunMoving. Argument: 0 the scan
// moving, 1 the bend moving, 2 the bend, asymmetry and phase distortion moving over a steady scan,
// 3 every value moving, 4 the scan creeping within one frame pair (a slow modulation) under a moving
// bend, 5 the bend moving over a held asymmetry. The reported time is nanoseconds per run.
#include <benchmark/benchmark.h>

#include "engine/banks/DefaultBank.h"
#include "engine/voice/OscillatorRun.h"
#include "engine/voice/OscillatorShaping.h"

#include <array>
#include <cmath>

namespace
{
constexpr int movingRunLength = 64;

struct MovingRun
{
    std::shared_ptr<vorn::Bank> bank = vorn::makeDefaultBank();
    std::array<std::array<float, 6>, movingRunLength> groups {};
    std::array<double, movingRunLength> phases {};

    explicit MovingRun (int moving)
    {
        for (int i = 0; i < movingRunLength; ++i)
        {
            const float x = 0.5f + 0.4f * std::sin (0.05f * (float) i);
            auto& g = groups[(size_t) i];
            g = { 0.3f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
            if (moving == 0 || moving == 3)
                g[0] = x;
            if (moving >= 1)
                g[1] = x - 0.2f;
            if (moving == 4)
                g[0] = 0.41f + 0.0002f * (float) i;
            if (moving == 5)
                g[2] = 0.35f;
            if (moving == 2 || moving == 3)
            {
                g[2] = 0.5f - x;
                g[5] = x;
            }
            if (moving == 3)
            {
                g[3] = 1.0f + x;
                g[4] = x;
            }
            // Case 4 steps its phases as 440 Hz at 192 kHz does, so its taps keep to a stretch of the tables.
            phases[(size_t) i] = moving == 4 ? 0.3 + 440.0 / 192000.0 * i : 0.01 + 0.0151 * i + 0.05 * std::sin (0.3 * i);
        }
    }
};

void oscillatorRunMovingScalarCalls (benchmark::State& state)
{
    MovingRun s ((int) state.range (0));
    vorn::MipCache cache;
    vorn::BendExponentCache bendCache;
    std::array<float, movingRunLength> out {};
    for (auto _ : state)
    {
        for (int i = 0; i < movingRunLength; ++i)
            out[(size_t) i] = vorn::shapeOscillator (*s.bank, s.groups[(size_t) i].data(), s.phases[(size_t) i], 440.0, 192000.0,
                                                     true, &cache, &bendCache);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (oscillatorRunMovingScalarCalls)->ArgName ("moving")->DenseRange (0, 5);

void oscillatorRunMoving (benchmark::State& state)
{
    MovingRun s ((int) state.range (0));
    vorn::MipCache cache;
    vorn::BendExponentCache bendCache;
    std::array<float, movingRunLength> out {};
    const double frequency = 440.0;
    for (auto _ : state)
    {
        vorn::shapeOscillatorRunMoving (*s.bank, s.groups[0].data(), 6, s.phases.data(), &frequency, true, movingRunLength,
                                        192000.0, true, cache, bendCache, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (oscillatorRunMoving)->ArgName ("moving")->DenseRange (0, 5);
} // namespace
