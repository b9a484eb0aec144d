/*
 * Fits the fixed canvas into a window by the smaller of the two side ratios and centres it, or
 * turns a stored percentage into a window size.
 */
#include "editor/CanvasScale.h"

#include "editor/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace vorn::page
{

CanvasScale computeCanvasScale (int width, int height) noexcept
{
    CanvasScale result;
    const float w = (float) width;
    const float h = (float) height;
    const float s = std::min (h / (float) canvasHeight, w / (float) canvasWidth);
    result.scale = s;
    // The clamp bounds just the stored percentage; the transform still follows a window larger or
    // smaller than that range.
    if (width > 0 && height > 0)
        result.storedScale = std::clamp ((int) std::lround (s * 100.0f), minimumScale, maximumScale);
    result.transform = juce::AffineTransform::scale (s).translated ((w - (float) canvasWidth * s) / 2.0f,
                                                                    (h - (float) canvasHeight * s) / 2.0f);
    return result;
}

juce::Point<int> windowSizeForScale (int uiScale) noexcept
{
    return { uiScale * canvasWidth / 100, uiScale * canvasHeight / 100 };
}

} // namespace vorn::page
