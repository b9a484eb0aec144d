#pragma once

#include <JuceHeader.h>

#include <memory>

/** The tooltips of a window's widgets, shown while the mouse is over the window. JUCE's tooltip window
    watches the mouse on two timers for as long as it exists; this one exists only from the mouse's
    entering the window until it leaves, so a window the mouse is not over spends nothing on tips. */
class HoverTooltips final : private juce::MouseListener
{
public:
    /** Tips for the owner's widgets after the mouse rests on one for `delayMs`. */
    HoverTooltips (juce::Component& owner, int delayMs);
    ~HoverTooltips() override;

    /** Whether a tooltip window exists (the mouse is over the owner). */
    bool isWatching() const noexcept { return window != nullptr; }

private:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Component& owner;
    const int delayMs;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverTooltips)
};
