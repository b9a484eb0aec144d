// The null residual the audition tool prints when it compares two dumps of renderings.
#include "audition/NullResidual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vorn::audition;

// Each expected value is the level of the difference relative to the reference in decibels.
// Identical signals give minus infinity, even when both are silent, while plus infinity stands for
// pairs with no usable ratio.
TEST (NullResidual, MeasuresTheDifferenceAgainstTheReference)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<float> ramp { 0.5f, -0.25f, 1.0f, 0.0f };
    auto scaled = [&] (float share)
    {
        // The difference from the ramp is the share times each sample, so the ratio is the share
        // itself whatever the ramp holds: 0.001 gives 20 * log10 (0.001) = -60 dB.
        auto v = ramp;
        for (auto& x : v)
            x *= 1.0f + share;
        return v;
    };
    struct Case { const char* what; std::vector<float> reference, other; double expected; };
    const Case cases[] {
        { "equal", ramp, ramp, -inf },
        { "off by a thousandth", ramp, scaled (1.0e-3f), -60.0 },
        { "off by a tenth", ramp, scaled (0.1f), -20.0 },
        { "lengths differ", ramp, { 0.5f, -0.25f, 1.0f }, inf },
        { "silent reference, sound", { 0.0f, 0.0f }, { 0.0f, 0.1f }, inf },
        { "silent both", { 0.0f, 0.0f }, { 0.0f, 0.0f }, -inf },
        { "not a number", ramp, { 0.5f, std::nanf (""), 1.0f, 0.0f }, inf },
    };
    for (const auto& c : cases)
    {
        const double db = nullResidualDb (c.reference, c.other);
        // Infinities need an exact comparison: subtracting two equal ones gives NaN, which no
        // tolerance accepts.
        if (std::isinf (c.expected))
            EXPECT_EQ (db, c.expected) << c.what;
        else
            EXPECT_NEAR (db, c.expected, 0.01) << c.what;
    }
}

TEST (NullResidual, SummaryNamesTheWorstAndCountsTheThresholds)
{
    // The entry at exactly -80 counts towards the share, as does minus infinity: with -90 that
    // makes three of five.
    const auto s = summariseNullResiduals ({ { 3, -90.0 }, { 4, -80.0 }, { 5, -59.9 }, { 6, -70.0 },
                                             { 7, -std::numeric_limits<double>::infinity() } });
    EXPECT_EQ (s.worstEntry, 5);
    EXPECT_DOUBLE_EQ (s.worstDb, -59.9);
    EXPECT_EQ (s.aboveMinus60, 1);
    EXPECT_DOUBLE_EQ (s.shareAtOrBelowMinus80, 3.0 / 5.0);
}
