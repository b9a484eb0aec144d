#include <gtest/gtest.h>

#include "tests/engine/effects/FxChainTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace fxtest;

struct ReverbFixture : FxHarness
{
    ReverbFixture (float decaySeconds, float size)
    {
        in[param::verbOn] = 1.0f;
        in[param::verbDecay] = decaySeconds;
        in[param::verbSize] = size;
        in[param::verbDamp] = 0.0f;
        in[param::verbPre] = 0.0f;
        in[param::verbMix] = 1.0f;
        prepare();
        chain.enableWeights[3] = 1.0f;
    }
};

double levelDb (const StereoBuffer& out, double fromSeconds, double toSeconds)
{
    const auto from = (size_t) (fromSeconds * 48000.0), n = (size_t) ((toSeconds - fromSeconds) * 48000.0);
    return 10.0 * std::log10 ((energy (out.left, from, n) + energy (out.right, from, n)) / (double) n);
}

// The tail of an impulse falls by 60 dB in the decay time, whatever the size.
TEST (FxChainReverbTest, TailFallsBy60DbInTheDecayTime)
{
    const struct { float decay; float size; } cases[] = { { 0.5f, 0.5f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 2.5f, 0.5f }, { 12.0f, 0.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "decay " << c.decay << " size " << c.size);
        ReverbFixture f (c.decay, c.size);
        const auto out = f.run (f.samples (0.2 + 0.5 * c.decay), [] (int i) { return std::pair { i == 0 ? 1.0f : 0.0f, 0.0f }; });
        const double t0 = 0.1 + 0.1 * c.decay, t1 = 0.1 + 0.4 * c.decay, w = 0.05;
        const double slope = (levelDb (out, t0, t0 + w) - levelDb (out, t1, t1 + w)) / (t1 - t0);
        EXPECT_NEAR (slope, 60.0 / c.decay, 0.2 * 60.0 / c.decay);
    }
}
// Switched off right after an impulse, the reverb keeps sounding, and stops (tail flag down, input
// passed through untouched) once it has been silent for half a second.
TEST (FxChainReverbTest, TailStopsAfterHalfASecondOfSilence)
{
    ReverbFixture f (0.2f, 0.5f);
    EXPECT_FALSE (f.chain.reverbActive);
    f.step (1.0f, -1.0f);
    EXPECT_TRUE (f.chain.reverbActive);
    f.in[param::verbOn] = 0.0f;

    std::vector<float> out;
    int stoppedAt = -1;
    for (int i = 0; i < f.samples (4.0) && stoppedAt < 0; ++i)
    {
        const auto y = f.step (0.0f, 0.0f);
        out.push_back (std::abs (y.left) + std::abs (y.right));
        if (! f.chain.reverbActive)
            stoppedAt = i;
    }
    ASSERT_GT (stoppedAt, 0);
    EXPECT_GT (out[(size_t) f.samples (0.1)], 1.0e-4f);           // still ringing after switch-off
    const auto lastHeard = std::find_if (out.rbegin(), out.rend(), [] (float v) { return v >= 1.0e-7f; }).base() - out.begin();
    EXPECT_GE (stoppedAt - lastHeard, 24000);                       // at least half a second of silence first
    EXPECT_LT (stoppedAt, f.samples (3.0));
    EXPECT_EQ (f.chain.enableWeights[3], 0.0f);

    const auto y = f.step (0.3f, -0.7f);
    EXPECT_EQ (y.left, 0.3f);
    EXPECT_EQ (y.right, -0.7f);
}

// The pre-delay holds the input back before it reaches the shortest tank line (29.7 ms x 1.25 at size
// 0.5); at least one sample of pre-delay always applies.
TEST (FxChainReverbTest, PreDelayHoldsTheTailBack)
{
    const struct { float preMs; int onset; } cases[] = { { 0.0f, 1 + 1782 }, { 100.0f, 4800 + 1782 }, { 200.0f, 9600 + 1782 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preMs);
        ReverbFixture f (2.0f, 0.5f);
        f.in[param::verbPre] = c.preMs;
        f.prepare();
        f.chain.enableWeights[3] = 1.0f;
        const auto out = f.run (c.onset + 10, [] (int i) { return std::pair { i == 0 ? 1.0f : 0.0f, 0.0f }; });
        for (int i = 1; i < c.onset - 1; ++i)
            ASSERT_EQ (out.left[(size_t) i], 0.0f) << i;
        EXPECT_GT (std::abs (out.left[(size_t) c.onset]), 1.0e-3f);
    }
}

// Width scales the difference between the channels of the wet tail: 0 gives a mono tail.
TEST (FxChainReverbTest, WidthZeroGivesAMonoTail)
{
    for (float width : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (width);
        ReverbFixture f (1.0f, 0.5f);
        f.in[param::verbWidth] = width;
        f.prepare();
        f.chain.enableWeights[3] = 1.0f;
        Noise noise;
        const auto out = f.run (f.samples (0.5), [&] (int i) { return i < 4800 ? std::pair { noise.next(), noise.next() } : std::pair { 0.0f, 0.0f }; });
        double difference = 0.0, total = 0.0;
        for (size_t i = 4800; i < out.left.size(); ++i)
        {
            difference += std::abs (out.left[i] - out.right[i]);
            total += std::abs (out.left[i]) + std::abs (out.right[i]);
        }
        if (width == 0.0f)
            EXPECT_EQ (difference, 0.0);
        else
            EXPECT_GT (difference, 0.3 * total);
    }
}

// Damping darkens the tail: with damping 1 (400 Hz loop low-pass) far less of the tail's energy lies
// above 4 kHz than with damping 0.
TEST (FxChainReverbTest, DampingDarkensTheTail)
{
    double highShare[2] {};
    for (int i = 0; i < 2; ++i)
    {
        ReverbFixture f (2.0f, 0.5f);
        f.in[param::verbDamp] = (float) i;
        f.prepare();
        f.chain.enableWeights[3] = 1.0f;
        const auto out = f.run (f.samples (0.4), [] (int n) { return std::pair { n == 0 ? 1.0f : 0.0f, 0.0f }; });
        // First difference as a crude high-pass: its energy relative to the signal's grows with brightness.
        double high = 0.0, all = 0.0;
        for (size_t n = (size_t) f.samples (0.2); n < out.left.size(); ++n)
        {
            const double dx = out.left[n] - out.left[n - 1];
            high += dx * dx;
            all += (double) out.left[n] * out.left[n];
        }
        highShare[i] = high / all;
    }
    EXPECT_LT (highShare[1], 0.1 * highShare[0]);
}
} // namespace
