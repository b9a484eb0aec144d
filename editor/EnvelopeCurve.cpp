/*
 * Turns envelope settings into plot points: the times share the width in proportion, the levels
 * set the height, and shapeCurve bends the attack, decay and release.
 */
#include "editor/EnvelopeCurve.h"

#include "engine/modulation/EnvelopeState.h"

#include <algorithm>

namespace vorn
{

juce::Rectangle<float> envelopePlotArea (juce::Rectangle<int> localBounds) noexcept
{
    const auto box = localBounds.reduced (4);
    return juce::Rectangle<int> (box.getX() + 9, box.getY() + 8,
                                 std::max (0, box.getWidth() - 18), std::max (0, box.getHeight() - 16)).toFloat();
}

EnvelopeCurve computeEnvelopeCurve (juce::Rectangle<float> plot, const EnvelopeShape& e) noexcept
{
    const float px = plot.getX(), py = plot.getY(), pw = plot.getWidth(), ph = plot.getHeight();
    const float bottom = py + ph;
    // The fixed sustain stretch keeps the total above 0 even when all times are 0. With attack
    // 0.1, decay 0.3 and release 0.2 the total is 1.0, so a plot 200 wide gives them 20, 60 and
    // 40, and sustain 80.
    const float total = e.attack + e.decay + e.release + EnvelopeCurve::sustainSeconds;
    const float xA = px + pw * e.attack / total;
    const float xD = xA + pw * e.decay / total;
    const float xS = xD + pw * EnvelopeCurve::sustainSeconds / total;
    const float yS = bottom - ph * e.sustain;

    EnvelopeCurve curve;
    size_t n = 0;
    curve.points[n++] = { px, bottom };
    for (int i = 1; i <= EnvelopeCurve::segmentPoints; ++i)
    {
        const float t = (float) i / (float) EnvelopeCurve::segmentPoints;
        curve.points[n++] = { px + (xA - px) * t, bottom - ph * shapeCurve (t, e.attackCurve) };
    }
    for (int i = 1; i <= EnvelopeCurve::segmentPoints; ++i)
    {
        const float t = (float) i / (float) EnvelopeCurve::segmentPoints;
        // Decay runs the curve backwards and squeezes it between sustain and 1: at sustain 0.6 a
        // curve value of 0.5 gives 0.4 * 0.5 + 0.6 = 0.8 of the height.
        curve.points[n++] = { xA + (xD - xA) * t,
                              bottom - ph * ((1.0f - e.sustain) * shapeCurve (1.0f - t, e.decayCurve) + e.sustain) };
    }
    curve.points[n++] = { xS, yS };
    for (int i = 1; i <= EnvelopeCurve::segmentPoints; ++i)
    {
        const float t = (float) i / (float) EnvelopeCurve::segmentPoints;
        curve.points[n++] = { xS + (px + pw - xS) * t, bottom - ph * e.sustain * shapeCurve (1.0f - t, e.releaseCurve) };
    }
    curve.handles = { juce::Point<float> { xA, py }, { xD, yS }, { xS, yS } };
    return curve;
}

} // namespace vorn
