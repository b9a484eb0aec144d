#include "editor/OutputMeter.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"

OutputMeter::OutputMeter (VornProcessor& p) : processor (p)
{
    setComponentID ("outputMeter");
}

OutputMeter::~OutputMeter() = default;

void OutputMeter::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    g.setColour (palettePanel);
    g.fillRoundedRectangle (b, 4.0f);
    g.setColour (paletteOutline);
    g.drawRoundedRectangle (b.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (9.0f, juce::Font::bold));
    g.drawText ("OUTPUT", 5, 1, getWidth() - 10, 13, juce::Justification::centredLeft, true);
}
