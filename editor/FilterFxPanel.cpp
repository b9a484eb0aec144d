/*
 * Builds the filter and effects page at fixed coordinates: the constructor fills the two connector
 * boxes and places the buttons and knobs, and paint draws the titles and frames behind them. A
 * click on Connect reads both boxes, asks the processor for a route and writes the answer to the
 * report label. The item ids carry the choice: a source's id is its index, a target's id is its
 * list entry plus one.
 */
#include "editor/FilterFxPanel.h"

#include "editor/PageLayout.h"

#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

FilterFxPanel::FilterFxPanel (VornProcessor& p, ParameterWidgets::MenuOpener openMenu)
    : processor (p), knobs (p, std::move (openMenu), this)
{
    setComponentID ("filterFxPanel");
    setWantsKeyboardFocus (true);

    connectRouteButton.setComponentID ("fxModConnect");
    sourceChoice.setComponentID ("fxModSource");
    targetChoice.setComponentID ("fxModTarget");
    // Source 0 is left out, which suits ComboBox, where id 0 means no selection; the chosen id can
    // go to connectRoute unchanged.
    for (int s = 1; s < vorn::modSourceCount; ++s)
        sourceChoice.addItem (vorn::modSourceNames[(size_t) s], s);
    sourceChoice.setSelectedId (1, juce::dontSendNotification);
    // Item ids are the target list's entries plus one: the effects targets.
    for (int k = vorn::fxTargetListStart; k < vorn::routeTargetListSize; ++k)
        targetChoice.addItem (vorn::parameterTable[(size_t) vorn::routeTargetParameters[(size_t) k]].name, k + 1);
    targetChoice.setSelectedId (vorn::fxTargetListStart + 1, juce::dontSendNotification);

    for (juce::Component* c : { (juce::Component*) &backButton, (juce::Component*) &sourceChoice,
                                (juce::Component*) &targetChoice, (juce::Component*) &connectRouteButton,
                                (juce::Component*) &connectReport })
        addAndMakeVisible (c);
    backButton.setBounds (977, 12, 140, 28);
    sourceChoice.setBounds (20, 692, 200, 28);
    targetChoice.setBounds (230, 692, 260, 28);
    connectRouteButton.setBounds (502, 692, 100, 28);
    connectReport.setBounds (612, 692, 500, 28);
    backButton.onClick = [this] { requestClose(); };
    connectRouteButton.onClick = [this] { connectSelected(); };
    connectReport.setFont (makeUiFont (12.0f, 0));
    connectReport.setColour (juce::Label::textColourId, paletteMutedText);

    // The filters' and effects' knobs and boxes, above the connector; their places do not depend on
    // the page state.
    std::vector<int> parameters;
    // Takes the whole range of parameter indices, both ends included, so a parameter inserted
    // between filter1On and verbMix is requested here too.
    for (int i = vorn::param::filter1On; i <= vorn::param::verbMix; ++i)
        parameters.push_back (i);
    knobs.make (parameters, *this);
    knobs.place (vorn::page::computePageLayout ({}));
}

juce::String FilterFxPanel::connectResultText (int route)
{
    // Routes count from 0 in the code and from 1 on the page: route 0 reads as route 1, and a
    // negative result means that none was free.
    if (route < 0)
        return "All routes occupied.";
    return "Connected to route " + juce::String (route + 1) + ". Edit amount in the modulation matrix.";
}

void FilterFxPanel::connectSelected()
{
    const int id = targetChoice.getSelectedId();
    // Valid ids run from fxTargetListStart + 1 to routeTargetListSize. The check also turns away
    // 0, an empty selection, which would otherwise index the target list at -1 below.
    if (id <= vorn::fxTargetListStart || id > vorn::routeTargetListSize)
        return;
    const int target = vorn::routeTargetParameters[(size_t) (id - 1)];
    const int route = processor.connectRoute (sourceChoice.getSelectedId(), target);
    connectReport.setText (connectResultText (route), juce::dontSendNotification);
}

FilterFxPanel::~FilterFxPanel() = default;

void FilterFxPanel::paint (juce::Graphics& g)
{
    g.fillAll (paletteBackground);
    auto text = [&g] (const juce::String& s, juce::Colour c, float size, bool bold, int x, int y, int w, int h)
    {
        g.setColour (c);
        g.setFont (makeUiFont (size, bold ? juce::Font::bold : 0));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };
    text ("FILTER + FX", paletteText, 22.0f, true, 18, 8, 600, 32);
    for (int n = 1; n <= 2; ++n)
    {
        // The frames start 560 apart and are 544 wide, so x is 16 and then 576, with a gap of 16
        // between them.
        const int x = 16 + 560 * (n - 1);
        drawPanelBox (g, x, 49, 544, 163);
        text ("FILTER " + juce::String (n), paletteAccent1, 16.0f, true, x + 12, 55, 220, 25);
    }
    text ("VOICE MIX > DUAL FILTERS > AMP", paletteMutedText, 12.0f, true, 25, 225, 410, 27);
    text ("Parallel averages both branches", paletteMutedText, 12.0f, false, 715, 225, 390, 27);
    const char* titles[] = { "DISTORTION", "MOD FX", "DELAY", "REVERB" };
    for (int k = 0; k < 4; ++k)
    {
        // Four columns at 16, 296, 576 and 856; the last ends at 1120, level with the second
        // filter's frame.
        const int x = 16 + 280 * k;
        drawPanelBox (g, x, 268, 264, 404);
        text (titles[k], paletteAccent1, 16.0f, true, x + 12, 276, 240, 26);
    }
    text ("GLOBAL CHAIN: DISTORTION > MOD FX > DELAY > REVERB", paletteMutedText, 11.0f, false, 20, 673, 1080, 22);
    text ("Filters follow each voice. Global FX modulation follows the last evaluated voice. Delay sync is capped at 8 seconds.",
          paletteMutedText, 11.0f, false, 20, 733, 1090, 23);
}
