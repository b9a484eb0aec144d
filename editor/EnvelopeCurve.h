#pragma once

#include <JuceHeader.h>

#include <array>

namespace vorn
{

/** The parameters an envelope view draws: times in seconds, sustain 0-1, curves -1..1. */
struct EnvelopeShape
{
    float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;
    float attackCurve = 0.0f, decayCurve = 0.0f, releaseCurve = 0.0f;
};

/** The drawn envelope: the start, 32 attack, 32 decay points, the sustain end and 32 release points,
    shaped like the engine's envelopes; and the three handle centres. */
struct EnvelopeCurve
{
    static constexpr int segmentPoints = 32;
    static constexpr int pointCount = 1 + 2 * segmentPoints + 1 + segmentPoints;
    /** The sustain stretch is drawn as if it lasted this long. */
    static constexpr float sustainSeconds = 0.4f;

    std::array<juce::Point<float>, (size_t) pointCount> points;
    std::array<juce::Point<float>, 3> handles; // attack peak, decay end, sustain end
};

/** The plot inside an envelope view's local bounds: a box inset by 4, the plot 9 in from its sides
    and 8 from its top and bottom (sizes never below 0). */
juce::Rectangle<float> envelopePlotArea (juce::Rectangle<int> localBounds) noexcept;

EnvelopeCurve computeEnvelopeCurve (juce::Rectangle<float> plot, const EnvelopeShape& shape) noexcept;

} // namespace vorn
