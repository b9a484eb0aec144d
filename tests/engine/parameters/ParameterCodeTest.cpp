/*
 * Checks two float-to-int conversions of parameter values by table: one limits the result to a
 * given range, the other takes no range and falls back to zero.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterCode.h"

#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST (ParameterCodeTest, CodesAreTruncatedAndLimited)
{
    // NaN gives the minimum, so 1 for a range of 1 to 32 rather than 0.
    struct Case { float value; int minimum, maximum, code; };
    const Case cases[] {
        { 2.9f, 0, 8, 2 }, { 0.99f, 0, 8, 0 }, { -0.5f, 0, 8, 0 }, { -3.0f, 0, 8, 0 }, { 8.0f, 0, 8, 8 },
        { 1.0e30f, 0, 8, 8 }, { inf, 0, 8, 8 }, { -inf, 0, 8, 0 }, { nan, 0, 8, 0 },
        { 0.5f, 1, 32, 1 }, { 31.99f, 1, 32, 31 }, { 40.0f, 1, 32, 32 }, { nan, 1, 32, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::parameterCode (c.value, c.minimum, c.maximum), c.code) << c.value;
}

TEST (ParameterCodeTest, UnlimitedCodesTruncateTowardZeroAndNeverOverflow)
{
    // Large values give 0 instead of the nearest limit: 999.5 becomes 999, but 1000 becomes 0.
    struct Case { float value; int code; };
    const Case cases[] {
        { 2.9f, 2 }, { 1.0f, 1 }, { 0.4f, 0 }, { -0.9f, 0 }, { -1.5f, -1 }, { 999.5f, 999 },
        { 1000.0f, 0 }, { -1000.0f, 0 }, { 3.0e9f, 0 }, { inf, 0 }, { -inf, 0 }, { nan, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::truncatedCode (c.value), c.code) << c.value;
}

} // namespace
