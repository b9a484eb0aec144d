#pragma once

#include <JuceHeader.h>

#include <functional>

/** A modulation source jack: reports its mouse actions (0 press, 1 drag, 2 release, 3 right-press)
    to the editor, which runs the cable drag. */
class CableJack : public juce::Component, public juce::SettableTooltipClient
{
public:
    CableJack() = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void (const juce::MouseEvent&, int)> onMouse;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableJack)
};
