#include <gtest/gtest.h>

#include "tests/engine/effects/FxChainTestSupport.h"
#include "engine/dsp/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace fxtest;

using vorn::pi;

// Distortion alone at full weight and full mix, tone wide open.
struct DistortionFixture : FxHarness
{
    DistortionFixture (int mode, float driveDb)
    {
        in[param::distOn] = 1.0f;
        in[param::distMode] = (float) mode;
        in[param::distDrive] = driveDb;
        in[param::distTone] = 18000.0f;
        in[param::distMix] = 1.0f;
        prepare();
        chain.enableWeights[0] = 1.0f; // skip the fade-in so levels can be compared exactly
    }
};

// A constant input settles to the mode's curve at the driven level, scaled by 1 / sqrt (gain).
TEST (FxChainDistortionTest, ConstantInputSettlesOnTheModeCurve)
{
    const struct { float modeValue; float driveDb; float x; double expected; } cases[] = {
        { 0.0f, 12.0f, 0.3f, std::tanh (0.3 * std::pow (10.0, 0.6)) / std::pow (10.0, 0.3) },
        { 0.0f, 24.0f, -0.4f, std::tanh (-0.4 * std::pow (10.0, 1.2)) / std::pow (10.0, 0.6) },
        { 1.0f, 0.0f, 0.5f, 0.5 },
        { 1.0f, 12.0f, 0.3f, 1.0 / std::pow (10.0, 0.3) },
        { 1.9f, 12.0f, -0.3f, -1.0 / std::pow (10.0, 0.3) },   // modes truncate toward zero
        { 2.0f, 12.0f, 0.3f, std::sin (0.3 * std::pow (10.0, 0.6)) / std::pow (10.0, 0.3) },
        { 2.0f, 24.0f, 0.5f, std::sin (0.5 * std::pow (10.0, 1.2)) / std::pow (10.0, 0.6) }, // folded over
        { 2.0f, 36.0f, 3.0f, std::sin (128.0) / std::pow (10.0, 0.9) },  // drive input limited to 128
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.modeValue << " drive " << c.driveDb << " x " << c.x);
        DistortionFixture f ((int) c.modeValue, c.driveDb);
        f.in[param::distMode] = c.modeValue;
        const auto out = f.run (2000, [&] (int) { return std::pair { c.x, c.x }; });
        EXPECT_NEAR (out.left.back(), c.expected, 1.0e-5);
        EXPECT_EQ (out.left.back(), out.right.back());
    }
}

// Hard clip at 0 dB with inputs inside +-1 is the mean of the current and previous input, then the
// one-pole tone filter.
TEST (FxChainDistortionTest, HardClipAtUnityIsTheTwoSampleMeanThroughTheToneFilter)
{
    DistortionFixture f (1, 0.0f);
    f.in[param::distTone] = 2000.0f;
    f.prepare();
    f.chain.enableWeights[0] = 1.0f;
    const double a = 1.0 - std::exp (-2.0 * pi * 2000.0 / 48000.0);

    Noise noise;
    noise.amplitude = 0.99f;
    std::vector<float> x (2000);
    for (auto& v : x)
        v = noise.next();
    const auto out = f.run ((int) x.size(), [&] (int i) { return std::pair { x[(size_t) i], -x[(size_t) i] }; });

    double tone = 0.0, previous = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        tone += (0.5 * (x[i] + previous) - tone) * a;
        previous = x[i];
        ASSERT_NEAR (out.left[i], tone, 1.0e-5) << i;
        ASSERT_NEAR (out.right[i], -tone, 1.0e-5) << i;
    }
}

struct Harmonics
{
    double distortion = 0.0; // harmonics 2-15 relative to the fundamental (total harmonic distortion)
    double evenShare = 0.0;  // even harmonics 2-14 relative to the fundamental
    double peak = 0.0;
};

// A 500 Hz sine of amplitude 0.8 through one mode; harmonic levels over 0.1 s after settling.
Harmonics measure (int mode, float driveDb)
{
    DistortionFixture f (mode, driveDb);
    const double hz = 500.0;
    const auto out = f.run (9600, [&] (int i) {
        const float x = (float) (0.8 * std::sin (2.0 * pi * hz * i / 48000.0));
        return std::pair { x, x };
    });
    const size_t start = 4800, n = 4800;
    const double fundamental = toneMagnitude (out.left, start, n, hz, 48000.0);
    double all = 0.0, even = 0.0;
    for (int k = 2; k <= 15; ++k)
    {
        const double m = toneMagnitude (out.left, start, n, k * hz, 48000.0);
        all += m * m;
        if (k % 2 == 0)
            even += m * m;
    }
    Harmonics h;
    h.distortion = std::sqrt (all) / fundamental;
    h.evenShare = std::sqrt (even) / fundamental;
    for (float v : out.left)
        h.peak = std::max (h.peak, (double) std::abs (v));
    return h;
}

TEST (FxChainDistortionTest, ModesShapeTheSpectrumAndStayBounded)
{
    const double makeUp = 1.0 / std::pow (10.0, 18.0 / 40.0);
    Harmonics modes[3];
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (mode);
        modes[mode] = measure (mode, 18.0f);
        EXPECT_LE (modes[mode].peak, makeUp * 1.0001); // every curve stays within +-1 before make-up
        EXPECT_GT (modes[mode].distortion, 0.3);
        EXPECT_LT (modes[mode].evenShare, 1.0e-6);     // symmetric curves: odd harmonics only
    }
    // Soft saturation is the mildest, the hard clip harsher, and the fold turns most of the sine
    // into upper harmonics.
    EXPECT_LT (modes[0].distortion, modes[1].distortion);
    EXPECT_GT (modes[2].distortion, 1.0);

    // Without drive the hard clip is linear for inputs inside +-1: no harmonics at all.
    EXPECT_LT (measure (1, 0.0f).distortion, 1.0e-6);
}

// The mode weights crossfade with the 10 ms constant.
TEST (FxChainDistortionTest, ModeChangeCrossfades)
{
    DistortionFixture f (0, 12.0f);
    f.run (100, [] (int) { return std::pair { 0.1f, 0.1f }; });
    f.in[param::distMode] = 2.0f;
    f.run (f.samples (0.01), [] (int) { return std::pair { 0.1f, 0.1f }; });
    const auto& w = f.chain.distortionModeWeights;
    EXPECT_NEAR (w[0], std::exp (-1.0), 2.0e-3);
    EXPECT_EQ (w[1], 0.0f);
    EXPECT_NEAR (w[2], 1.0 - std::exp (-1.0), 2.0e-3);
}

// Mode changes back and forth (each mode dropping out completely and returning) leave no spike: a slow
// sine driven hard moves by a small step per sample throughout.
TEST (FxChainDistortionTest, ModeChangesLeaveNoSpikes)
{
    DistortionFixture f (0, 24.0f);
    const struct { double at; float mode; } changes[] = { { 0.2, 1.0f }, { 1.8, 0.0f }, { 3.4, 2.0f }, { 5.0, 0.0f } };
    float previous = 0.0f, largestStep = 0.0f;
    for (int i = 0; i < f.samples (6.5); ++i)
    {
        for (const auto& change : changes)
            if (i == f.samples (change.at))
                f.in[param::distMode] = change.mode;
        if (i == f.samples (1.8))
            EXPECT_EQ (f.chain.distortionModeWeights[0], 0.0f); // gone completely before it returns
        const float x = (float) (0.9 * std::sin (2.0 * pi * 50.0 * i / 48000.0));
        const float y = f.step (x, x).left;
        if (i > 0)
            largestStep = std::max (largestStep, std::abs (y - previous));
        previous = y;
    }
    EXPECT_LT (largestStep, 0.05f);
}
} // namespace
