/*
 * Checks the two conversions between a contour of breakpoints and a table of 32 samples.
 * sampleBreakpoints reads the contour at x = i / 32, and breakpointsFromTable makes a contour that
 * gives the same table back. Straight, held, curved and zero-length segments are compared with a
 * formula or a fixed value.
 */
#include "workshops/ContourSampling.h"

#include <gtest/gtest.h>

namespace
{
vorn::Breakpoints twoPoints (float y0, float curve0, float x1, float y1)
{
    vorn::Breakpoints c;
    // The curve value belongs to the segment that starts at its point. A caller that adds points
    // has to raise count as well.
    c.points[0] = { 0.0f, y0, curve0 };
    c.points[1] = { x1, y1, 0.0f };
    return c;
}

TEST (ContourSamplingTest, SamplesFollowTheSegmentsCurvesAndHolds)
{
    const auto line = sampleBreakpoints (twoPoints (-1.0f, 0.0f, 1.0f, 1.0f));
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ (line[(size_t) i], -1.0f + (float) i / 16.0f) << i;

    // A held first segment ending at x 0.5, then a linear one to the end.
    auto held = twoPoints (0.25f, 2.0f, 0.5f, 1.0f);
    held.count = 3;
    held.points[2] = { 1.0f, -1.0f, 0.0f };
    const auto samples = sampleBreakpoints (held);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (samples[(size_t) i], 0.25f) << i;
    for (int i = 16; i < 32; ++i)
        EXPECT_FLOAT_EQ (samples[(size_t) i], 1.0f - 2.0f * ((float) i / 32.0f - 0.5f) * 2.0f) << i;

    // Curve 0.5: t squared.
    const auto curved = sampleBreakpoints (twoPoints (0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ (curved[16], 0.25f);

    // Two points at the same x: the zero-length segment is never used.
    auto step = twoPoints (-1.0f, 0.0f, 0.5f, 0.0f);
    step.count = 4;
    step.points[2] = { 0.5f, 1.0f, 0.0f };
    step.points[3] = { 1.0f, 1.0f, 0.0f };
    const auto stepped = sampleBreakpoints (step);
    // Sample 15 is 15/16 along the first segment, so -1 + 15/16; sample 16 lies on the step and
    // takes the later point.
    EXPECT_FLOAT_EQ (stepped[15], -1.0f / 16.0f);
    EXPECT_EQ (stepped[16], 1.0f);
}

TEST (ContourSamplingTest, ATableBecomesAContourThatSamplesBackExactly)
{
    std::array<float, 32> table {};
    for (int i = 0; i < 32; ++i)
        table[(size_t) i] = (float) ((i * 7) % 11) / 10.0f - 0.5f;

    for (const bool holdEnd : { false, true })
    {
        const auto contour = breakpointsFromTable (table, holdEnd);
        EXPECT_TRUE (contour.enabled && contour.isValid());
        EXPECT_EQ (contour.count, 33);
        EXPECT_EQ (contour.points[32].x, 1.0f);
        // Samples end at x = 31/32, so this closing point has no effect on the round trip.
        EXPECT_EQ (contour.points[32].y, holdEnd ? table[31] : table[0]);
        EXPECT_EQ (sampleBreakpoints (contour), table);
    }
}
} // namespace
