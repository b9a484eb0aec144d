/*
 * Checks the envelope drawing's geometry through two plain functions, with no component or
 * painting involved. One turns a plot rectangle and a shape into curve points and drag handles,
 * the other turns a view rectangle into the plot area inside it. A plot of 100 x 100 makes each
 * coordinate readable as a percentage.
 */
#include "editor/EnvelopeCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using vorn::EnvelopeCurve;

// Plot 100 x 100 at the origin: y = 100 - 100 x the envelope's height.
const juce::Rectangle<float> plot { 0.0f, 0.0f, 100.0f, 100.0f };

float heightAt (const EnvelopeCurve& c, int index) { return (100.0f - c.points[(size_t) index].y) / 100.0f; }

TEST (EnvelopeCurve, CurvesPlusOneAndMinusOneGiveFourthPowerAndFourthRoot)
{
    struct Row { float curve; float exponent; };
    // The exponent is 4 to the power of the curve, so 0.5 gives 2 and 0 gives a straight line.
    const Row rows[] = { { 1.0f, 4.0f }, { -1.0f, 0.25f }, { 0.0f, 1.0f }, { 0.5f, 2.0f } };
    for (const auto& row : rows)
    {
        vorn::EnvelopeShape shape { 1.0f, 1.0f, 0.5f, 1.0f, row.curve, row.curve, row.curve };
        const auto c = vorn::computeEnvelopeCurve (plot, shape);
        // Point 8 is a quarter along its segment: with curve 1 the attack is at 0.25^4 = 0.0039
        // and the decay at 0.5 x 0.75^4 + 0.5 = 0.658. The decay counts from point 32, the release
        // from point 65.
        for (int i : { 8, 16, 24 })
        {
            const float t = (float) i / 32.0f;
            const float u = std::pow (t, row.exponent), v = std::pow (1.0f - t, row.exponent);
            EXPECT_NEAR (heightAt (c, i), u, 1.0e-4f) << row.curve << " attack " << i;
            EXPECT_NEAR (heightAt (c, 32 + i), 0.5f * v + 0.5f, 1.0e-4f) << row.curve << " decay " << i;
            EXPECT_NEAR (heightAt (c, 65 + i), 0.5f * v, 1.0e-4f) << row.curve << " release " << i;
        }
    }
}

TEST (EnvelopeCurve, TimesSpreadOverTheWidthWithAFixedSustainStretch)
{
    // A 1, D 2, R 0.6: T = 4; sustain stretch 0.4 / 4 of the width.
    const vorn::EnvelopeShape shape { 1.0f, 2.0f, 0.25f, 0.6f, 0.0f, 0.0f, 0.0f };
    const auto c = vorn::computeEnvelopeCurve (plot, shape);
    EXPECT_EQ (c.points.front(), juce::Point<float> (0.0f, 100.0f));
    // Each x is the time so far over T: 1 / 4, then 3 / 4, then 3.4 / 4. Sustain 0.25 puts y at
    // 75.
    EXPECT_EQ (c.handles[0], juce::Point<float> (25.0f, 0.0f));
    EXPECT_EQ (c.handles[1], juce::Point<float> (75.0f, 75.0f));
    EXPECT_EQ (c.handles[2], juce::Point<float> (85.0f, 75.0f));
    EXPECT_EQ (c.points[65], c.handles[2]);
    EXPECT_EQ (c.points.back(), juce::Point<float> (100.0f, 100.0f));
}

TEST (EnvelopeCurve, PlotAreaInsideTheViewNeverNegative)
{
    EXPECT_EQ (vorn::envelopePlotArea ({ 0, 0, 200, 100 }), juce::Rectangle<float> (13.0f, 12.0f, 174.0f, 76.0f));
    // The margins take 26 from the width and 24 from the height, so a 20 x 20 view would give -6
    // and -4. Both stop at 0, while the corner still moves in by (13, 12).
    EXPECT_EQ (vorn::envelopePlotArea ({ 10, 20, 20, 20 }), juce::Rectangle<float> (23.0f, 32.0f, 0.0f, 0.0f));
}

} // namespace
