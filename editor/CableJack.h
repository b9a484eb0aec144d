#pragma once

#include <JuceHeader.h>

#include "ui/GesturePhase.h"

#include <functional>

/** A modulation source jack: reports its mouse actions (a right-press as the secondary one) to the
    cable overlay, which runs the cable drag. */
class CableJack : public juce::Component, public juce::SettableTooltipClient
{
public:
    CableJack() = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Told every press, drag and release (a right press or a double-click is the secondary action). */
    void setOnMouse (std::function<void (const juce::MouseEvent&, GesturePhase)> handler) { onMouse = std::move (handler); }

private:
    std::function<void (const juce::MouseEvent&, GesturePhase)> onMouse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableJack)
};
