#include "workshops/DrawingOverlay.h"

#include "editor/ui/PanelBox.h"
#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"
#include "workshops/WaveView.h"

DrawingOverlay::DrawingOverlay (WaveView& borrowed) : view (borrowed)
{
    setComponentID ("waveWorkshop");
    setWantsKeyboardFocus (true);
    addAndMakeVisible (view);
    doneButton.setComponentID ("closeDrawing");
    doneButton.onClick = [this] { if (onClose) onClose(); };
    addAndMakeVisible (doneButton);
}

DrawingOverlay::~DrawingOverlay() = default;

void DrawingOverlay::resized()
{
    view.setBounds (254, 352, 872, 338);
    doneButton.setBounds (1036, 184, 90, 28);
}

void DrawingOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    drawPanelBox (g, 234, 164, 912, 546);
    g.setColour (paletteText);
    g.setFont (makeUiFont (21.0f, juce::Font::bold));
    g.drawText ("WAVE WORKSHOP", 254, 180, 400, 34, juce::Justification::centredLeft, true);
}

bool DrawingOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}
