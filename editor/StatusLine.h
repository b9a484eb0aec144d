#pragma once

#include <JuceHeader.h>

/** The page's status line: one short message at a time, which every part of the editor posts to.
    A message posted without a tooltip keeps the one shown before. */
class StatusLine : public juce::Component
{
public:
    StatusLine();

    void post (const juce::String& text);
    void post (const juce::String& text, const juce::String& tooltip);

    juce::String text() const { return label.getText(); }
    juce::String tooltip() { return label.getTooltip(); }
    juce::Colour textColour() const { return label.findColour (juce::Label::textColourId); }

    void resized() override;

private:
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusLine)
};
