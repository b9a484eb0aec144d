#include <gtest/gtest.h>

#include "engine/dsp/ClampOrLow.h"
#include "engine/dsp/DeclickLength.h"
#include "engine/dsp/SubSampling.h"

#include <limits>

namespace
{
TEST (SmallDspHelpersTest, DeclickLastsThreeMillisecondsAndAtLeastOneSample)
{
    struct Case { double rate; int length; };
    const Case cases[] { { 48000.0, 144 }, { 44100.0, 132 }, { 192000.0, 576 }, { 176400.0, 529 }, { 100.0, 1 }, { 0.0, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::declickLength (c.rate), c.length) << c.rate;
}

TEST (SmallDspHelpersTest, SubSampleRateIsFourTimesTheHostRate)
{
    EXPECT_EQ (vorn::subSamplesPerSample, 4);
    EXPECT_EQ (vorn::subSampleRateOf (48000.0), 192000.0);
    EXPECT_EQ (vorn::subSampleRateOf (44100.0), 176400.0);
}

TEST (SmallDspHelpersTest, ClampOrLowSendsNonNumbersToTheLowBound)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case { float x, low, high, expected; };
    const Case cases[] {
        { 0.5f, 0.0f, 1.0f, 0.5f }, { -2.0f, 0.0f, 1.0f, 0.0f }, { 3.0f, 0.0f, 1.0f, 1.0f }, { nan, 20.0f, 1000.0f, 20.0f },
        { inf, 0.0f, 24.0f, 24.0f }, { -inf, 0.0f, 24.0f, 0.0f }, { 20.0f, 20.0f, 1000.0f, 20.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::clampOrLow (c.x, c.low, c.high), c.expected) << c.x;
}

} // namespace
