/*
 * Puts the StatusLineModel's text and tooltip on a label. Each change goes to the model first and
 * then through show, so the label never decides what is displayed.
 */
#include "editor/StatusLine.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"

StatusLine::StatusLine()
{
    setComponentID ("statusMessage");
    // The line itself lets clicks through, but its label still receives the mouse, which its
    // tooltip needs.
    setInterceptsMouseClicks (false, true);
    label.setFont (makeUiFont (11.0f, 0));
    label.setColour (juce::Label::textColourId, paletteMutedText);
    label.setText (model.text(), juce::dontSendNotification);
    addAndMakeVisible (label);
}

void StatusLine::post (const juce::String& text)
{
    model.post (text, std::nullopt, clock());
    show();
}

void StatusLine::post (const juce::String& text, const juce::String& tooltip)
{
    model.post (text, tooltip, clock());
    show();
}

void StatusLine::describeSound (const juce::String& description)
{
    model.describeSound (description);
    show();
}

void StatusLine::setNotice (const juce::String& text)
{
    model.setNotice (text);
    show();
}

void StatusLine::tick()
{
    // Only a standing message can run out, so other ticks leave the label alone.
    if (model.messageStands())
    {
        model.tick (clock());
        show();
    }
}

void StatusLine::show()
{
    // The label repaints only what changed.
    label.setText (model.text(), juce::dontSendNotification);
    if (label.getTooltip() != model.tooltip())
        label.setTooltip (model.tooltip());
}

void StatusLine::resized()
{
    label.setBounds (getLocalBounds());
}
