/*
 * Checks which breakpoint contours isValid accepts, and what a default one holds. Two helpers
 * build contours from a list of points or from a count alone, and they can set a count larger than
 * the storage or below zero, so that the count check is tested apart from the points.
 */
#include "engine/sounddata/Breakpoints.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
using vorn::Breakpoints;

// The count is the full length of the list even where the copy stops at the end of the storage.
// Points not given keep their defaults.
Breakpoints contourOf (std::vector<vorn::BreakpointPoint> points)
{
    Breakpoints b;
    b.count = (int) points.size();
    for (size_t i = 0; i < points.size() && i < b.points.size(); ++i)
        b.points[i] = points[i];
    return b;
}

// Stores at most maxPoints points but keeps the count as asked. With a count of 0 or -3 the loop
// does not run and the valid default points remain, so only the count can make the contour
// invalid.
Breakpoints evenlySpaced (int count)
{
    Breakpoints b;
    b.count = count;
    for (int i = 0; i < count && i < Breakpoints::maxPoints; ++i)
        b.points[(size_t) i] = { i == count - 1 ? 1.0f : (float) i / (float) (count - 1), 0.0f, 0.0f };
    return b;
}

TEST (BreakpointsTest, DefaultIsADisabledFlatLine)
{
    const Breakpoints b;
    EXPECT_FALSE (b.enabled);
    EXPECT_EQ (b.count, 2);
    EXPECT_EQ (b.points[0].x, 0.0f);
    EXPECT_EQ (b.points[1].x, 1.0f);
    for (size_t i = 0; i < b.points.size(); ++i)
    {
        EXPECT_EQ (b.points[i].y, 0.0f);
        EXPECT_EQ (b.points[i].curve, 0.0f);
        if (i >= 2)
            EXPECT_EQ (b.points[i].x, 0.0f);
    }
    // A disabled contour must still pass, as the flag has no part in validity.
    EXPECT_TRUE (b.isValid());
    // Guarantees that the object can be copied as plain bytes, which a member such as a vector or
    // string would break.
    static_assert (std::is_trivially_copyable_v<Breakpoints>);
}

TEST (BreakpointsTest, ValidityRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // With the first x at 0, the last at 1 and none decreasing, the middle ones cannot leave 0 to
    // 1. Equal neighbours are allowed and make a vertical step. NaN has its own cases because each
    // ordered comparison with it is false, so a test for values out of range would let it through.
    // -0 passes as it compares equal to 0.
    const struct { const char* name; Breakpoints contour; bool valid; } cases[] = {
        { "vertical step at 0", contourOf ({ { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } }), true },
        { "x decreases", contourOf ({ { 0, 0, 0 }, { 0.6f, 0, 0 }, { 0.5f, 0, 0 }, { 1, 0, 0 } }), false },
        { "last x 0.999", contourOf ({ { 0, 0, 0 }, { 0.999f, 0, 0 } }), false },
        { "first x 0.1", contourOf ({ { 0.1f, 0, 0 }, { 1, 0, 0 } }), false },
        { "first x NaN", contourOf ({ { nan, 0, 0 }, { 1, 0, 0 } }), false },
        { "last x NaN", contourOf ({ { 0, 0, 0 }, { nan, 0, 0 } }), false },
        { "65 points", evenlySpaced (65), true },
        { "66 points", evenlySpaced (66), false },
        { "1 point", contourOf ({ { 0, 0, 0 } }), false },
        { "0 points", evenlySpaced (0), false },
        { "negative count", evenlySpaced (-3), false },
        { "y exactly 1 and -1", contourOf ({ { 0, -1, 0 }, { 1, 1, 0 } }), true },
        { "y 1.0001", contourOf ({ { 0, 1.0001f, 0 }, { 1, 0, 0 } }), false },
        { "y NaN", contourOf ({ { 0, nan, 0 }, { 1, 0, 0 } }), false },
        { "y infinite", contourOf ({ { 0, 0, 0 }, { 1, -inf, 0 } }), false },
        { "curve -1", contourOf ({ { 0, 0, -1 }, { 1, 0, 0 } }), true },
        { "curve exactly 2 (hold)", contourOf ({ { 0, 0, 2 }, { 1, 0, 0 } }), true },
        { "curve 1.5", contourOf ({ { 0, 0, 1.5f }, { 1, 0, 0 } }), false },
        { "curve 2.0001", contourOf ({ { 0, 0, 2.0001f }, { 1, 0, 0 } }), false },
        { "curve -2", contourOf ({ { 0, 0, -2 }, { 1, 0, 0 } }), false },
        { "curve NaN", contourOf ({ { 0, 0, nan }, { 1, 0, 0 } }), false },
        { "middle x below 0", contourOf ({ { 0, 0, 0 }, { -0.5f, 0, 0 }, { 1, 0, 0 } }), false },
        { "middle x above 1", contourOf ({ { 0, 0, 0 }, { 1.5f, 0, 0 }, { 1, 0, 0 } }), false },
        { "-0 as first x", contourOf ({ { -0.0f, 0, 0 }, { 1, 0, 0 } }), true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.contour.isValid(), c.valid) << c.name;
}

TEST (BreakpointsTest, EnabledFlagAndUnusedPointsTakeNoPart)
{
    auto b = contourOf ({ { 0, 0.5f, 0 }, { 1, -0.5f, 0 } });
    b.enabled = true;
    // Point 10 lies beyond the count of 2. Its x, y and curve would each be refused in a point
    // that is in use.
    b.points[10] = { 7.0f, std::numeric_limits<float>::quiet_NaN(), 99.0f };
    EXPECT_TRUE (b.isValid());
}

} // namespace
