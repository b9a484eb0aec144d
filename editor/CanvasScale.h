#pragma once

#include <JuceHeader.h>

namespace vorn::page
{

/** How a window of a given size shows the 1380 x 940 canvas: one uniform scale (height- or
    width-bound, in floats), centred with bars of the background colour on the free sides. */
struct CanvasScale
{
    float scale = 1.0f;
    int storedScale = -1;              // the interface size to store (70-125), -1 for an empty window
    juce::AffineTransform transform;   // canvas coordinates to window coordinates
};

inline constexpr int minimumScale = 70;
inline constexpr int maximumScale = 125;

CanvasScale computeCanvasScale (int width, int height) noexcept;

/** The window size for an interface size in percent (integer arithmetic). */
juce::Point<int> windowSizeForScale (int uiScale) noexcept;

} // namespace vorn::page
