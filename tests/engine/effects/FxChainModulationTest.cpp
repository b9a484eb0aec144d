#include <gtest/gtest.h>

#include "tests/engine/effects/FxChainTestSupport.h"
#include "engine/dsp/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace fxtest;

using vorn::pi;

// The LFO phase advances at the free rate, or at the clock division of the host tempo.
TEST (FxChainModulationTest, LfoRunsAtItsRate)
{
    const struct { float clock; float rateHz; double tempo; double expectedHz; } cases[] = {
        { 0.0f, 1.5f, 120.0, 1.5 },
        { 0.0f, 10.0f, 120.0, 10.0 },
        { 4.0f, 0.5f, 120.0, 2.0 },        // "1/4" at 120 BPM
        { 1.0f, 0.5f, 120.0, 0.25 },       // "2 bars"
        { 7.0f, 0.5f, 90.0, 4.5 },         // a third of a beat at 90 BPM
        { 9.0f, 0.5f, 90.0, 12.0 },        // "1/32"
        { 9.0f, 0.5f, 5000.0, 133.2 },     // tempo limited to 999 BPM
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clock << " rate " << c.rateHz << " tempo " << c.tempo);
        FxHarness f;
        f.in[param::modFxOn] = 1.0f;
        f.in[param::modFxClock] = c.clock;
        f.in[param::modFxRate] = c.rateHz;
        f.tempo = c.tempo;
        f.prepare();
        const int n = 12345;
        f.silence (n);
        const double cycles = n * c.expectedHz / 48000.0;
        EXPECT_NEAR (f.chain.modPhase, cycles - std::floor (cycles), 1.0e-9);
    }
}

// At depth 0 the three modes are told apart by an impulse: the chorus answers after 18 ms, the
// flanger after 3 ms, the phaser at once with the six allpass stages' direct gain g^6 (2400 Hz).
TEST (FxChainModulationTest, ModesAreChorusFlangerAndPhaser)
{
    const double t = std::tan (pi * 2400.0 / 48000.0);
    const double g = (1.0 - t) / (1.0 + t);
    const struct { int mode; int firstSample; double firstValue; } cases[] = {
        { 0, 864, 0.5 }, { 1, 144, 0.5 }, { 2, 0, 0.5 * std::pow (g, 6.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        FxHarness f;
        f.in[param::modFxOn] = 1.0f;
        f.in[param::modFxMode] = (float) c.mode;
        f.in[param::modFxDepth] = 0.0f;
        f.in[param::modFxFeedback] = 0.0f;
        f.in[param::modFxMix] = 1.0f;
        f.prepare();
        f.chain.enableWeights[1] = 1.0f;
        const auto out = f.run (2000, [] (int i) { return std::pair { i == 0 ? 0.5f : 0.0f, 0.0f }; });
        const auto first = std::find_if (out.left.begin(), out.left.end(), [] (float v) { return v != 0.0f; });
        ASSERT_NE (first, out.left.end());
        EXPECT_EQ (first - out.left.begin(), c.firstSample);
        EXPECT_NEAR (*first, c.firstValue, 1.0e-6);
        EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float v) { return v == 0.0f; }));
    }
}

// Level of a 1.1 kHz tone, half dry and half wet, in 10 ms windows (eleven whole cycles each).
std::vector<double> envelope (const std::vector<float>& x)
{
    std::vector<double> env;
    for (size_t start = 0; start + 480 <= x.size(); start += 480)
        env.push_back (std::sqrt (energy (x, start, 480) / 480.0));
    return env;
}

double meanDifference (const std::vector<double>& a, const std::vector<double>& b, size_t from, size_t shift, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i)
        sum += std::abs (a[i + shift] - b[i]);
    return sum / (double) count;
}

// Each mode moves the sound over time at the LFO rate: the level of a steady tone mixed with the
// effect repeats after one LFO period and not after half of it, and the right channel runs a quarter
// period ahead at stereo phase 0.5.
TEST (FxChainModulationTest, ModesMoveAtTheLfoRate)
{
    const struct { int mode; float clock; float rateHz; int periodWindows; } cases[] = {
        { 0, 0.0f, 2.5f, 40 }, { 1, 0.0f, 2.5f, 40 }, { 2, 0.0f, 2.5f, 40 },
        { 0, 6.0f, 0.5f, 20 }, { 1, 6.0f, 0.5f, 20 }, { 2, 6.0f, 0.5f, 20 }, // "1/8" at 150 BPM: 5 Hz
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " clock " << c.clock);
        FxHarness f;
        f.in[param::modFxOn] = 1.0f;
        f.in[param::modFxMode] = (float) c.mode;
        f.in[param::modFxClock] = c.clock;
        f.in[param::modFxRate] = c.rateHz;
        f.in[param::modFxDepth] = 1.0f;
        f.in[param::modFxFeedback] = 0.0f;
        f.in[param::modFxStereo] = 0.5f;
        f.in[param::modFxMix] = 0.5f;
        f.tempo = 150.0;
        f.prepare();
        const auto out = f.run (f.samples (2.5), [] (int i) {
            const float x = (float) (0.5 * std::sin (2.0 * pi * 1100.0 * i / 48000.0));
            return std::pair { x, x };
        });
        const auto left = envelope (out.left);
        const auto right = envelope (out.right);
        const size_t from = 20, count = 2 * (size_t) c.periodWindows;
        const double span = *std::max_element (left.begin() + from, left.end()) - *std::min_element (left.begin() + from, left.end());
        const double period = meanDifference (left, left, from, (size_t) c.periodWindows, count);
        const double half = meanDifference (left, left, from, (size_t) c.periodWindows / 2, count);
        const double quarterAhead = meanDifference (left, right, from, (size_t) c.periodWindows / 4, count);
        const double aligned = meanDifference (left, right, from, 0, count);
        EXPECT_GT (span, 0.1);            // the level moves (the tone alone is 0.35 RMS)
        EXPECT_LT (period, 1.0e-6);       // and repeats after one period
        EXPECT_GT (half, 0.02);           // but not after half of one
        EXPECT_LT (quarterAhead, 1.0e-6); // right = left a quarter period later
        EXPECT_GT (aligned, 0.02);
    }
}
} // namespace
