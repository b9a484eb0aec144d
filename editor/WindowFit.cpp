/*
 * Works out the window size for an interface scale inside a limited screen space. fitWindowSize is
 * the base, and both keepsStoredScale and requestedWindowSize compare its result with the window's
 * present size. Nothing here keeps state or resizes a window; callers act on the results.
 */
#include "editor/WindowFit.h"

#include "editor/CanvasScale.h"
#include "editor/InterfaceSizeCheck.h"

#include <algorithm>

namespace vorn::page
{
namespace
{
bool hasLimit (juce::Point<int> space) noexcept
{
    return space.x > 0 && space.y > 0;
}

// The sides are cut separately, so proportions may change: 1725 x 1175 in a space of 1600 x 1300
// becomes 1600 x 1175.
juce::Point<int> cutTo (juce::Point<int> size, juce::Point<int> space) noexcept
{
    return hasLimit (space) ? juce::Point<int> { std::min (size.x, space.x), std::min (size.y, space.y) } : size;
}
} // namespace

WindowFit fitWindowSize (int uiScale, juce::Point<int> space) noexcept
{
    const auto stored = windowSizeForScale (std::clamp (uiScale, minimumScale, maximumScale));
    const auto size = cutTo (stored, space);
    return { size, size != stored };
}

bool keepsStoredScale (int uiScale, int width, int height, juce::Point<int> space) noexcept
{
    const auto fit = fitWindowSize (uiScale, space);
    return fit.cut && fit.size == juce::Point<int> { width, height };
}

std::optional<juce::Point<int>> requestedWindowSize (int uiScale, int width, int height, juce::Point<int> space) noexcept
{
    const auto fit = fitWindowSize (uiScale, space);
    // A cut size differs from the scale's own size, so the window must match it exactly.
    const bool resize = fit.cut ? fit.size != juce::Point<int> { width, height }
                                : interfaceSizeNeedsResize (uiScale, width, height);
    if (! resize)
        return std::nullopt;
    return fit.size;
}

SizeLimits sizeLimitsWithin (juce::Point<int> space) noexcept
{
    return { cutTo (windowSizeForScale (minimumScale), space), cutTo (windowSizeForScale (maximumScale), space) };
}

} // namespace vorn::page
