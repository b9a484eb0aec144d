/*
 * Checks four small helpers against literal tables or exhaustively placed values, each test
 * standing alone with no shared fixture or state.
 */
#include <gtest/gtest.h>

#include "engine/dsp/AllEqualFirst.h"
#include "engine/dsp/ClampOrLow.h"
#include "engine/dsp/DeclickLength.h"
#include "engine/dsp/SubSampling.h"

#include <limits>
#include <vector>

namespace
{
TEST (SmallDspHelpersTest, DeclickLastsThreeMillisecondsAndAtLeastOneSample)
{
    struct Case { double rate; int length; };
    // 44100 Hz gives 132.3 samples and 176400 Hz gives 529.2, so both expect the whole part; 100
    // Hz gives 0.3 and 0 Hz gives 0, where the minimum of one sample takes over.
    const Case cases[] { { 48000.0, 144 }, { 44100.0, 132 }, { 192000.0, 576 }, { 176400.0, 529 }, { 100.0, 1 }, { 0.0, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::declickLength (c.rate), c.length) << c.rate;
}

TEST (SmallDspHelpersTest, SubSampleRateIsFourTimesTheHostRate)
{
    EXPECT_EQ (vorn::subSamplesPerSample, 4);
    // Multiplying by four is exact in binary floating point, so plain equality needs no tolerance.
    EXPECT_EQ (vorn::subSampleRateOf (48000.0), 192000.0);
    EXPECT_EQ (vorn::subSampleRateOf (44100.0), 176400.0);
}

TEST (SmallDspHelpersTest, ClampOrLowSendsNonNumbersToTheLowBound)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case { float x, low, high, expected; };
    // Infinities clamp to the bound on their side, while NaN, which has no side, must give low: 20
    // here, not 0, so a fixed zero would fail.
    const Case cases[] {
        { 0.5f, 0.0f, 1.0f, 0.5f }, { -2.0f, 0.0f, 1.0f, 0.0f }, { 3.0f, 0.0f, 1.0f, 1.0f }, { nan, 20.0f, 1000.0f, 20.0f },
        { inf, 0.0f, 24.0f, 24.0f }, { -inf, 0.0f, 24.0f, 0.0f }, { 20.0f, 20.0f, 1000.0f, 20.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::clampOrLow (c.x, c.low, c.high), c.expected) << c.x;
}

TEST (SmallDspHelpersTest, AllEqualFirstFindsAnyValueThatDiffersWhereverItLies)
{
    // Lengths around the sixteen-value steps and the tail of four; a differing value (or a NaN, which
    // equals nothing) at every position in turn, and -0 equal to +0 as == has it.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (const int n : { 1, 2, 4, 5, 15, 16, 17, 18, 31, 32, 33, 48, 64 })
    {
        std::vector<float> p ((size_t) n, 0.25f);
        EXPECT_TRUE (vorn::allEqualFirst (p.data(), n)) << n;
        for (int at = 0; at < n; ++at)
            for (const float other : { 0.5f, nan })
            {
                p[(size_t) at] = other;
                // A run of one has nothing to differ from, so it counts as equal even when its
                // only value is NaN.
                EXPECT_EQ (vorn::allEqualFirst (p.data(), n), n == 1) << n << " at " << at << " " << other;
                // Put the common value back so that the next pass again has exactly one differing
                // position.
                p[(size_t) at] = 0.25f;
            }
        std::vector<float> zeros ((size_t) n, 0.0f);
        // The negative zero sits last, so a comparison of bits instead of values would fail for
        // every length above one.
        zeros.back() = -0.0f;
        EXPECT_TRUE (vorn::allEqualFirst (zeros.data(), n)) << n;
    }
}
} // namespace
