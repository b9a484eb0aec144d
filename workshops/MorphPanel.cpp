#include "workshops/MorphPanel.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"
#include "workshops/WaveView.h"

MorphPanel::MorphPanel (WaveView& v) : view (v)
{
    setComponentID ("morphPanel");
    setWantsKeyboardFocus (true);
    doneButton.setComponentID ("closeMorph");
    doneButton.onClick = [this] { if (onClose) onClose(); };
    addAndMakeVisible (doneButton);
}

MorphPanel::~MorphPanel() = default;

void MorphPanel::resized()
{
    doneButton.setBounds (1036, 180, 90, 28);
}

void MorphPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    g.setColour (palettePanel);
    g.fillRoundedRectangle (juce::Rectangle<float> (234.0f, 160.0f, 912.0f, 560.0f), 10.0f);
    g.setColour (paletteText);
    g.setFont (makeUiFont (21.0f, juce::Font::bold));
    g.drawText ("MORPH BUILDER", 254, 176, 400, 34, juce::Justification::centredLeft, true);
}

bool MorphPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}
