/*
 * Turns short lists of {x, y, curve} points into shared, immutable contours. makeMotionContour
 * picks one of six fixed point lists by number and hands it to makeFactoryContour, which copies
 * the points into a fresh Breakpoints. Each successful call allocates a new object, so two
 * requests for the same shape never share one.
 */
#include "library/FactoryContours.h"

#include <JuceHeader.h>

namespace vorn
{

FactoryPreset::ContourHandle makeFactoryContour (std::initializer_list<BreakpointPoint> points)
{
    jassert (points.size() >= (size_t) Breakpoints::minPoints && points.size() <= (size_t) Breakpoints::maxPoints);
    Breakpoints contour;
    contour.enabled = true;
    // The clamp keeps the count equal to what the loop below copies when a longer list gets past
    // the debug assert.
    contour.count = (std::int32_t) juce::jmin (points.size(), (size_t) Breakpoints::maxPoints);
    int k = 0;
    for (const auto& point : points)
        if (k < Breakpoints::maxPoints)
            contourPointAt (contour, k++) = point;
    jassert (contour.isValid());
    return std::make_shared<const Breakpoints> (contour);
}

FactoryPreset::ContourHandle makeMotionContour (int shape)
{
    // Every shape runs from x 0 to 1 and ends on its starting y, so repeating it makes no jump at
    // the seam.
    switch (shape)
    {
        case 0: return makeFactoryContour ({ { 0.0f, -0.8f, 0.65f }, { 0.32f, 1.0f, -0.55f }, { 0.7f, -0.3f, 0.4f }, { 1.0f, -0.8f, 0.0f } });
        case 1: return makeFactoryContour ({ { 0.0f, 1.0f, 2.0f }, { 0.12f, -0.8f, 2.0f }, { 0.38f, 0.45f, 2.0f }, { 0.5f, -0.5f, 2.0f },
                                             { 0.75f, 0.8f, 2.0f }, { 0.88f, -0.8f, 2.0f }, { 1.0f, 1.0f, 0.0f } });
        case 2: return makeFactoryContour ({ { 0.0f, -1.0f, -0.6f }, { 0.15f, 0.85f, 0.6f }, { 0.42f, -0.6f, -0.4f }, { 0.62f, 0.35f, 0.7f }, { 1.0f, -1.0f, 0.0f } });
        case 3: return makeFactoryContour ({ { 0.0f, -0.7f, 0.8f }, { 0.72f, 1.0f, -0.8f }, { 1.0f, -0.7f, 0.0f } });
        case 4: return makeFactoryContour ({ { 0.0f, 0.0f, -0.3f }, { 0.2f, 0.7f, 0.4f }, { 0.53f, -0.8f, -0.7f }, { 0.8f, 0.4f, 0.5f }, { 1.0f, 0.0f, 0.0f } });
        case 5: return makeFactoryContour ({ { 0.0f, -1.0f, 2.0f }, { 0.25f, -0.35f, 2.0f }, { 0.5f, 0.35f, 2.0f }, { 0.75f, 1.0f, 2.0f }, { 1.0f, -1.0f, 0.0f } });
        default: return {};
    }
}

} // namespace vorn
