/*
 * Draws a dimmed page with the unison controls in a fixed box. The constructor makes and places
 * the children once, and paint draws the box and its help text around them. Both use the same
 * absolute page coordinates, so moving the box means changing both. The knobs belong to the
 * ParameterWidgets member, while the Done button only asks for closing through requestClose.
 */
#include "editor/ReesePanel.h"

#include "editor/PageLayout.h"

#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"

ReesePanel::ReesePanel (VornProcessor& processor, ParameterWidgets::MenuOpener openMenu)
    : knobs (processor, std::move (openMenu), this)
{
    setComponentID ("reesePanel");
    setWantsKeyboardFocus (true);
    closeButton.setComponentID ("closeReese");
    // Right edge 852 + 88 = 940 and bottom 298 + 30 = 328, inside the box that paint draws from
    // (400, 275) to (980, 670).
    closeButton.setBounds (852, 298, 88, 30);
    closeButton.onClick = [this] { requestClose(); };
    addAndMakeVisible (closeButton);
    knobs.make ({ vorn::param::unisonVoices, vorn::param::unisonDetune, vorn::param::unisonSpread }, *this);
    // The knobs take their positions from the shared page layout, computed here from a default
    // argument, so they do not follow this panel's size.
    knobs.place (vorn::page::computePageLayout ({}));
}

ReesePanel::~ReesePanel() = default;

void ReesePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    drawPanelBox (g, 400, 275, 580, 395);
    auto text = [&g] (const juce::String& s, juce::Colour c, float size, bool bold, int x, int y, int w, int h)
    {
        g.setColour (c);
        g.setFont (makeUiFont (size, bold ? juce::Font::bold : 0));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };
    text ("REESE / UNISON", paletteText, 21.0f, true, 435, 295, 380, 35);
    text ("Choose 2 or 7 voices. Hold a note and raise Detune.", paletteMutedText, 13.0f, false, 435, 335, 510, 25);
    text ("Spread 0% keeps it centred. Both oscillators detune together.", paletteMutedText, 12.0f, false, 435, 584, 510, 23);
    text ("Try factory presets: search UNISON. Right-click controls for MIDI Learn.", paletteMutedText, 11.0f, false, 435, 613, 510, 23);
}
