/*
 * Checks shapeValue, which maps a shape index and a phase in cycles to a sample, and
 * getShapeNames, which labels the same indices. The motion flag picks one of two lists of ten, so
 * an index means different things in each: 3 is a falling ramp with the flag and a square without
 * it. The tests cover the formulas, phase wrapping, extreme phases and unknown indices.
 */
#include "engine/banks/BuiltInShapes.h"
#include "engine/dsp/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using vorn::twoPi;

TEST (BuiltInShapesTest, NamedListsInShapeOrder)
{
    // The position of a name is the index passed to shapeValue, so inserting or reordering names
    // would mislabel the shapes after them.
    EXPECT_EQ (vorn::getShapeNames (true), juce::StringArray ({ "Sine", "Triangle", "Ramp up", "Ramp down", "Square",
                                                                "Steps 4", "Steps 8", "Pulse 25%", "Curve up", "Curve down" }));
    EXPECT_EQ (vorn::getShapeNames (false), juce::StringArray ({ "Sine", "Triangle", "Saw", "Square", "Pulse 25%",
                                                                 "Pulse 12.5%", "Organ", "Metallic", "Bell", "Hollow" }));
}

TEST (BuiltInShapesTest, MotionAndWaveFormulas)
{
    const double p = 0.3, w = twoPi * p;
    // Jumps belong to the later part: phase 0.5 of a square is already -1. Steps take the floor:
    // with 4 steps, 0.3 * 4 = 1.2 gives step 1 and 2 * 1 / 3 - 1 = -1/3; with 8 steps, 2.4 gives
    // step 2 and -3/7. Sums of sines are divided by their total amplitude, such as 1 + 0.5 + 0.3 =
    // 1.8, which keeps them within -1 to 1.
    const struct { int shape; bool motion; double phase; double expected; } cases[] = {
        { 0, true, p, std::sin (w) },
        { 1, true, p, 1.0 - 4.0 * std::abs (p - 0.5) },
        { 2, true, p, 2.0 * p - 1.0 },
        { 3, true, p, 1.0 - 2.0 * p },
        { 4, true, 0.49, 1.0 }, { 4, true, 0.5, -1.0 },
        { 5, true, 0.99, 1.0 }, { 5, true, 0.3, 2.0 * 1.0 / 3.0 - 1.0 }, { 5, true, 0.0, -1.0 },
        { 6, true, 0.3, 2.0 * 2.0 / 7.0 - 1.0 }, { 6, true, 0.999, 1.0 },
        { 7, true, 0.24, 1.0 }, { 7, true, 0.25, -1.0 },
        { 8, true, p, 2.0 * p * p - 1.0 },
        { 9, true, p, 2.0 * (1.0 - p) * (1.0 - p) - 1.0 },
        { 0, false, p, std::sin (w) },
        { 1, false, p, 1.0 - 4.0 * std::abs (p - 0.5) },
        { 2, false, p, 2.0 * p - 1.0 },
        { 3, false, 0.49, 1.0 }, { 3, false, 0.5, -1.0 },
        { 4, false, 0.24, 1.0 }, { 4, false, 0.25, -1.0 },
        { 5, false, 0.1, 1.0 }, { 5, false, 0.125, -1.0 },
        { 6, false, p, (0.5 * std::sin (2 * w) + std::sin (w) + 0.3 * std::sin (4 * w)) / 1.8 },
        { 7, false, p, (0.7 * std::sin (7 * w) + std::sin (w) + 0.5 * std::sin (13 * w)) / 2.2 },
        { 8, false, p, (0.6 * std::sin (3 * w) + std::sin (w) + 0.3 * std::sin (8 * w)) / 1.9 },
        { 9, false, p, (0.6 * std::sin (3 * w) + std::sin (w) + 0.35 * std::sin (5 * w)) / 1.95 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vorn::shapeValue (c.shape, c.phase, c.motion), (float) c.expected)
            << "shape " << c.shape << (c.motion ? " motion" : " wave") << " phase " << c.phase;
}

TEST (BuiltInShapesTest, PhaseWrapsIntoOneCycle)
{
    for (bool motion : { true, false })
        for (int shape = 0; shape < 10; ++shape)
        {
            // These phases are exact in binary, so wrapping brings no rounding and the results can
            // be compared for equality.
            EXPECT_EQ (vorn::shapeValue (shape, 1.0, motion), vorn::shapeValue (shape, 0.0, motion)) << shape;
            EXPECT_EQ (vorn::shapeValue (shape, -0.25, motion), vorn::shapeValue (shape, 0.75, motion)) << shape;
            EXPECT_EQ (vorn::shapeValue (shape, 3.5, motion), vorn::shapeValue (shape, 0.5, motion)) << shape;
        }
}

// Phases whose wrap rounds to exactly 1.0, and non-finite phases, still give values in -1..1.
TEST (BuiltInShapesTest, ValuesStayInRangeAtAwkwardPhases)
{
    // Adding 1 to -1e-20 rounds to 1.0. Without a guard the 4-step shape would then reach step 4
    // and return 2 * 4 / 3 - 1 = 1.67.
    const double awkward[] = { -1e-20, -std::numeric_limits<double>::denorm_min(), std::nextafter (0.0, -1.0), 1e300,
                               -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity() };
    for (bool motion : { true, false })
        for (int shape = 0; shape < 10; ++shape)
            for (double phase : awkward)
            {
                const float v = vorn::shapeValue (shape, phase, motion);
                EXPECT_TRUE (std::isfinite (v) && v >= -1.0f && v <= 1.0f) << "shape " << shape << " phase " << phase << " gives " << v;
            }

    // A phase that rounds up to a full cycle has to count as the start of the next one, giving the
    // first step and not the last.
    EXPECT_EQ (vorn::shapeValue (5, -1e-20, true), vorn::shapeValue (5, 0.0, true));
}

TEST (BuiltInShapesTest, ShapesOutsideTheListGiveZero)
{
    // Valid indices are 0 to 9 in both lists; -1 and 10 are the nearest values outside.
    for (int shape : { -1, 10, 1000 })
    {
        EXPECT_EQ (vorn::shapeValue (shape, 0.3, true), 0.0f);
        EXPECT_EQ (vorn::shapeValue (shape, 0.3, false), 0.0f);
    }
}

} // namespace
