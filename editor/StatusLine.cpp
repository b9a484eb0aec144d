#include "editor/StatusLine.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"

StatusLine::StatusLine()
{
    setComponentID ("statusMessage");
    setInterceptsMouseClicks (false, true);
    label.setFont (makeUiFont (11.0f, 0));
    label.setColour (juce::Label::textColourId, paletteMutedText);
    label.setText ("Draw a waveform. Shape it. Make it move.", juce::dontSendNotification);
    addAndMakeVisible (label);
}

void StatusLine::post (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
}

void StatusLine::post (const juce::String& text, const juce::String& tooltip)
{
    post (text);
    label.setTooltip (tooltip);
}

void StatusLine::resized()
{
    label.setBounds (getLocalBounds());
}
