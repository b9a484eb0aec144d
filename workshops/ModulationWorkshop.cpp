#include "workshops/ModulationWorkshop.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"

#include <algorithm>

namespace
{
const char* const sourceTitles[] = { "LFO 1", "LFO 2", "LFO 3", "Sequencer", "Mod envelope 1", "Mod envelope 2", "Amp envelope" };
}

ModulationWorkshop::ModulationWorkshop (VornProcessor& p, int s) : processor (p), source (std::clamp (s, 0, 6))
{
    setComponentID ("modulationWorkshop");
    setWantsKeyboardFocus (true);
    doneButton.setComponentID ("closeModulation");
    doneButton.onClick = [this] { if (onClose) onClose(); };
    addAndMakeVisible (doneButton);
}

ModulationWorkshop::~ModulationWorkshop() = default;

void ModulationWorkshop::resized()
{
    doneButton.setBounds (1252, 88, 90, 30);
}

void ModulationWorkshop::paint (juce::Graphics& g)
{
    g.fillAll (paletteBackground);
    const juce::Rectangle<float> box (24.0f, 72.0f, 1332.0f, 844.0f);
    g.setColour (palettePanel);
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (paletteOutline);
    g.drawRoundedRectangle (box.reduced (0.5f), 10.0f, 1.0f);
    g.setColour (paletteText);
    g.setFont (makeUiFont (21.0f, juce::Font::bold));
    g.drawText (juce::String (sourceTitles[source]).toUpperCase(), 48, 86, 600, 34, juce::Justification::centredLeft, true);
}

bool ModulationWorkshop::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}
