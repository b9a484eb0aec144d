// Where a stroke point lands (entry and value) and how the points between two mouse events are
// filled in, without a window.
#include "workshops/StrokeGeometry.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
const juce::Rectangle<float> area (12.0f, 27.0f, 848.0f, 292.0f); // an 872 x 338 oscillator view

TEST (StrokeGeometry, EntriesAcrossTheArea)
{
    struct Case { const char* name; float x; int points; bool cells; int expected; };
    const Case cases[] = {
        { "left edge", 12.0f, 1024, false, 0 },
        { "right edge is the last sample", 860.0f, 1024, false, 1023 },
        { "a quarter: trunc (1023 x 0.25)", 12.0f + 212.0f, 1024, false, 255 },
        { "left of the area", -50.0f, 1024, false, 0 },
        { "right of the area", 5000.0f, 1024, false, 1023 },
        { "LFO: 31 steps over the width", 12.0f + 848.0f * 0.5f, 32, false, 15 },
        { "16 cells: just before the end of cell 0", 12.0f + 848.0f / 16.0f - 0.01f, 16, true, 0 },
        { "16 cells: just after it", 12.0f + 848.0f / 16.0f + 0.01f, 16, true, 1 },
        { "16 cells: the right edge is the last cell", 860.0f, 16, true, 15 },
        { "one cell", 500.0f, 1, true, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::strokePointIndex (c.x, area, c.points, c.cells), c.expected) << c.name;

    // An area of no width never gives an entry outside the buffer.
    EXPECT_EQ (vorn::strokePointIndex (12.0f, { 12.0f, 27.0f, 0.0f, 0.0f }, 1024, false), 0);
}

TEST (StrokeGeometry, ValuesAreFullScaleAt044OfTheHeight)
{
    const float centre = 27.0f + 146.0f;
    struct Case { const char* name; float y; float expected; };
    const Case cases[] = {
        { "centre line", centre, 0.0f },
        { "half up", centre - 292.0f * 0.22f, 0.5f },
        { "full scale down", centre + 292.0f * 0.44f, -1.0f },
        { "above the top of the area", -40.0f, 1.0f },
        { "below the bottom", 900.0f, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vorn::strokePointValue (c.y, area), c.expected, 1.0e-5f) << c.name;
}

TEST (StrokeGeometry, SegmentsDrawStraightLinesFromTheStoredValue)
{
    std::array<float, 8> b {};
    vorn::fillStrokeSegment (b.data(), -1, 2, 0.5f); // first point
    EXPECT_EQ (b, (std::array<float, 8> { 0, 0, 0.5f, 0, 0, 0, 0, 0 }));

    vorn::fillStrokeSegment (b.data(), 2, 2, -1.0f); // same entry: the stored value stays
    EXPECT_EQ (b[2], 0.5f);

    vorn::fillStrokeSegment (b.data(), 2, 6, -0.5f); // rightwards: 0.5 .. -0.5 over 4 steps
    EXPECT_EQ (b, (std::array<float, 8> { 0, 0, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, 0 }));

    vorn::fillStrokeSegment (b.data(), 6, 0, 1.0f);  // leftwards from the stored -0.5
    for (int i = 0; i <= 6; ++i)
        EXPECT_FLOAT_EQ (b[(size_t) i], -0.5f + 1.5f * (float) (6 - i) / 6.0f) << i;
    EXPECT_EQ (b[7], 0.0f);
}

} // namespace
