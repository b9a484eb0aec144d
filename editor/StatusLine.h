#pragma once

#include <JuceHeader.h>

#include "editor/StatusLineModel.h"

#include <functional>

/** The page's status line: one short message at a time, which every part of the editor posts to.
    A message posted without a tooltip keeps the one shown before. A message stands for some seconds
    and then gives way to the sound's description (StatusLineModel); the editor's tick moves it on. */
class StatusLine : public juce::Component
{
public:
    StatusLine();

    void post (const juce::String& text);
    void post (const juce::String& text, const juce::String& tooltip);
    /** The description of the sound now playing (empty for none), shown when no message stands. */
    void describeSound (const juce::String& description);
    /** A standing condition shown in the description's place while set (empty for none). */
    void setNotice (const juce::String& text);
    /** Every tick: a message whose time is up gives way. */
    void tick();

    /** The steady clock in milliseconds the messages' times are read from (tests set their own). */
    void setClock (std::function<double()> clockToUse) { clock = std::move (clockToUse); }

    juce::String text() const { return label.getText(); }
    juce::String tooltip() { return label.getTooltip(); }
    juce::Colour textColour() const { return label.findColour (juce::Label::textColourId); }

    void resized() override;

private:
    void show();

    vorn::page::StatusLineModel model;
    std::function<double()> clock { [] { return juce::Time::getMillisecondCounterHiRes(); } };
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusLine)
};
