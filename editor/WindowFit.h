#pragma once

#include <JuceHeader.h>

#include <optional>

namespace vorn::page
{

/** The editor's size within the space its window may take on the screen (the display's user area less
    the window's own frame and title bar). A space of zero (in either direction) means no limit. */
struct WindowFit
{
    juce::Point<int> size;
    bool cut = false; // the stored interface size does not fit: each side is cut to the space
};

/** Where the stored interface size (70-125 %) fits the space, its own size; otherwise the largest size
    that fits, each side cut to the space, and the page letterboxed into it by the scale rule. */
WindowFit fitWindowSize (int uiScale, juce::Point<int> space) noexcept;

/** The scale rule keeps the stored interface size (instead of storing the one the window shows) while
    the window shows that size cut to the space, so the choice returns on a larger display. */
bool keepsStoredScale (int uiScale, int width, int height, juce::Point<int> space) noexcept;

/** The size the editor's timer asks for, or nothing when the window already shows the stored interface
    size (cut to the space where it does not fit). */
std::optional<juce::Point<int>> requestedWindowSize (int uiScale, int width, int height, juce::Point<int> space) noexcept;

/** The resize limits of the page (966 x 658 to 1725 x 1175), each cut to the space. */
struct SizeLimits
{
    juce::Point<int> minimum, maximum;
};
SizeLimits sizeLimitsWithin (juce::Point<int> space) noexcept;

} // namespace vorn::page
