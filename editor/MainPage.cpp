/*
 * Assembles the window's main page and carries messages between its parts. The constructor adds
 * the sections to the canvas from bottom to top, then connects the preset session and the
 * overlays. Afterwards a section reports a user's action through its listener interface, and the
 * page passes it to the section, session or overlay host concerned. Placement runs from the page
 * state through one computed layout to every section, while the background is painted from the
 * same page state. Parameter lookups ask each owner of widgets in turn.
 */
#include "editor/MainPage.h"

#include "editor/CanvasScale.h"
#include "editor/RouteMenuItems.h"
#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"
#include "engine/sounddata/FactoryPreset.h"
#include "library/FactoryCatalogue.h"
#include "library/PresetTags.h"
#include "updates/SharedUpdateManager.h"

// The sections receive this page as their listener, and a menu opener, while later members are
// still unconstructed. They may store both but must not call them from their constructors: the
// modulation section and the page state, for example, come after them in declaration order.
MainPage::MainPage (VornProcessor& p, juce::Component& windowToUse, ui::Canvas& canvasToUse, OverlayHost& overlays,
                    const juce::File& favoritesFile, const juce::File& userPresetFolder)
    : processor (p),
      window (windowToUse),
      canvas (canvasToUse),
      overlayHost (overlays),
      updates (vorn::updates::getSharedUpdateManager()),
      oscillatorSection (p, *this, parameterMenuOpener()),
      interactionSection (p, *this, parameterMenuOpener()),
      ampEnvelopeSection (p, *this, parameterMenuOpener()),
      modEnvelopeSection (p, *this, parameterMenuOpener()),
      motionSection (p, *this, parameterMenuOpener()),
      voiceSection (p, parameterMenuOpener()),
      browserSection (*this, favoritesFile, userPresetFolder),
      footerSection (p, *this)
{
    // The views show the page state before anything reads them; the header, added first, lies below
    // everything added later.
    showPageInViews();
    canvas.addAndMakeVisible (headerSection);
    canvas.setOnPaint ([this] (juce::Graphics& g) { paintBackground (g); });

    // Adding order is z-order, so each later step's widgets lie above these; the sections' widgets do not
    // overlap each other.
    canvas.addAndMakeVisible (browserSection);
    oscillatorSection.addTo (canvas);
    interactionSection.addTo (canvas);
    ampEnvelopeSection.addTo (canvas);
    modEnvelopeSection.addTo (canvas);
    motionSection.addTo (canvas);
    modulationSection.addSourcesAndAmounts();
    voiceSection.addTo (canvas);

    // The route rows above the knobs they sit among; their targets and the interaction row's extra sources
    // read the routes and oscillators of the sound.
    modulationSection.addRows();
    modulationSection.refreshRows();
    interactionSection.refreshSourceItems();

    // The bottom row: keyboard, spectrum, meter and the status line.
    footerSection.addTo (canvas);

    // The filter and effects page and the unison page own their knobs and boxes; they take their places
    // from the page layout, and the overlay host (made before the page) adopts them.
    const auto layout = vorn::page::computePageLayout (pageState);
    filterFxPanelView = std::make_unique<FilterFxPanel> (processor, parameterMenuOpener());
    canvas.addChildComponent (*filterFxPanelView);
    // applyLayout() does not place the two panels, so their bounds are set here.
    // addChildComponent() adds a panel without making it visible; its button asks the overlay host
    // to show it.
    filterFxPanelView->setBounds (layout[vorn::page::Widget::filterFxPanel].bounds);
    overlayHost.adopt (vorn::page::Overlay::filterFxPage, *filterFxPanelView, filterFxPanelView.get());
    canvas.addAndMakeVisible (filterFxButton);
    filterFxButton.setComponentID ("filterFxButton");
    filterFxButton.onClick = [this] { overlayHost.showPage (vorn::page::Overlay::filterFxPage); };

    // The unison page, likewise.
    reesePanelView = std::make_unique<ReesePanel> (processor, parameterMenuOpener());
    canvas.addChildComponent (*reesePanelView);
    reesePanelView->setBounds (layout[vorn::page::Widget::reesePanel].bounds);
    overlayHost.adopt (vorn::page::Overlay::unisonPage, *reesePanelView, reesePanelView.get());
    reeseButton.setComponentID ("reeseButton");
    canvas.addAndMakeVisible (reeseButton);
    reeseButton.onClick = [this] { overlayHost.showPage (vorn::page::Overlay::unisonPage); };

    // The oscillator selector follows the sound's oscillators; then the session takes the playing sound
    // (its title is derived from the browser's entries, so the browser comes first).
    refreshOscillatorSelector();
    presetController.onSoundRestored = [this] { refreshRestoredSound(); };
    // The change is kept in a variable and followed only further down, after the browser has been
    // switched to the user presets where the stored state names one.
    const auto opened = presetController.presetSession().soundArrived (vorn::browser::SoundOrigin::editorOpened);
    if (processor.parameters.state.getProperty ("userPresetName").toString().isNotEmpty())
        browserSection.showUserPresets();

    // The header and the list follow the session's first change, now that both exist.
    presetController.followPresetSession (opened);

    // The jacks and the cable layer above every widget a cable ends on, and above them the wiring and
    // routing buttons.
    cableOverlay.addJacksAndLayer();
    modulationSection.addButtons();
    // Adopted through a function, not a pointer as the panels are, so the host gets whatever
    // dialog the modulation section has at the time of the call.
    overlayHost.adopt (vorn::page::Overlay::routeAmountPanel, [this] { return modulationSection.amountDialog(); });

    // The routing buttons' enables, once the buttons exist.
    modulationSection.refreshButtons();
}

MainPage::~MainPage() = default;

void MainPage::closing()
{
    presetController.presetSession().closing();
    cableOverlay.close();
    processor.commitRouteEdit();
    // -1 means no parameter is armed, so learning does not stay armed in the processor after the
    // window has gone.
    processor.midiLearnArmed.exchange (-1);
}

void MainPage::place()
{
    applyLayout (vorn::page::computePageLayout (pageState));
}

// Captures only the page and reaches the modulation section when the menu is asked for. That is
// why it can be handed out before that section is constructed.
ParameterWidgets::MenuOpener MainPage::parameterMenuOpener()
{
    return [this] (int parameter, juce::Component& target) { modulationSection.showParameterMenu (parameter, target); };
}

// The last two entries are null until the constructor has built the panels, so each caller tests
// an owner before asking it. The array's size is fixed: a new owner needs a larger count here and
// in the header.
std::array<const ParameterWidgets*, 9> MainPage::parameterWidgetOwners() const
{
    return { &oscillatorSection.widgets(), &interactionSection.widgets(), &ampEnvelopeSection.widgets(), &modEnvelopeSection.widgets(),
             &motionSection.widgets(), &voiceSection.widgets(), &modulationSection.widgets(),
             filterFxPanelView != nullptr ? &filterFxPanelView->widgets() : nullptr,
             reesePanelView != nullptr ? &reesePanelView->widgets() : nullptr };
}

// Returns the first match in the owners' order, so if two owners held the same parameter the
// earlier one would answer.
juce::Component* MainPage::findParameterWidget (int parameter) const
{
    for (const auto* owner : parameterWidgetOwners())
        if (auto* widget = owner != nullptr ? owner->find (parameter) : nullptr)
            return widget;
    return nullptr;
}

ParameterControl* MainPage::findParameterKnob (int parameter) const
{
    for (const auto* owner : parameterWidgetOwners())
        if (auto* knob = owner != nullptr ? owner->knob (parameter) : nullptr)
            return knob;
    return nullptr;
}

ui::MidiComboBox* MainPage::findParameterBox (int parameter) const
{
    for (const auto* owner : parameterWidgetOwners())
        if (auto* box = owner != nullptr ? owner->box (parameter) : nullptr)
            return box;
    return nullptr;
}

// Same walk with findShown(), so an owner whose widget for the parameter is not shown is passed
// over and the search goes on.
juce::Component* MainPage::findShownParameterWidget (int parameter) const
{
    for (const auto* owner : parameterWidgetOwners())
        if (auto* widget = owner != nullptr ? owner->findShown (parameter) : nullptr)
            return widget;
    return nullptr;
}

void MainPage::modulationWiringChanged (bool dropSelection)
{
    // The selection is dropped before the new wires are shown, so it does not carry over to them.
    if (dropSelection)
        cableOverlay.dropSelection();
    cableOverlay.showWires (modulationSection.wiringShown(), modulationSection.wiringSource());
}

void MainPage::cableRouteConnected (int route)
{
    modulationSection.refreshRows();
    // Routes count from 0 with four to a page: route 6 gives page 1, which shows the routes
    // numbered 5 to 8.
    showRoutePage (route / 4);
}


// Hands the same layout to every section, so all of them are placed for the same page state.
void MainPage::applyLayout (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    // Within this function the name hides the page's own place(), which calls this function.
    const auto place = vorn::page::applyPlacement;

    headerSection.place (layout);
    modulationSection.place (layout);
    browserSection.place (layout);
    oscillatorSection.place (layout);
    interactionSection.place (layout);
    ampEnvelopeSection.place (layout);
    modEnvelopeSection.place (layout);
    motionSection.place (layout);
    voiceSection.place (layout);
    place (reeseButton, layout[W::reeseButton]);
    place (filterFxButton, layout[W::filterFxButton]);
    footerSection.place (layout);
    cableOverlay.place (layout);

    // Placement does not settle which rate knobs are enabled, so that is brought up to date after
    // each layout.
    refreshRateKnobs();
}

// Runs as the canvas's paint callback. Coordinates are fixed units of a 1380 by 940 page, so
// moving a widget in the page layout does not move its box or heading here. The interaction
// heading and the route numbers depend on the page state, so the canvas must be repainted when
// that changes.
void MainPage::paintBackground (juce::Graphics& g)
{
    auto text = [&g] (const juce::String& s, float size, bool bold, juce::Colour colour, int x, int y, int w, int h,
                      juce::Justification j = juce::Justification::centredLeft)
    {
        g.setColour (colour);
        g.setFont (makeUiFont (size, bold ? juce::Font::bold : 0));
        // The final true lets JUCE shorten text that does not fit with an ellipsis.
        g.drawText (s, x, y, w, h, j, true);
    };

    g.fillAll (paletteBackground);
    g.setColour (paletteField);
    g.fillRect (0, 0, 216, 940);
    g.setColour (paletteOutline);
    // The library strip covers columns 0 to 215, so the line lies on its last column.
    g.drawVerticalLine (215, 0.0f, 940.0f);
    g.drawHorizontalLine (64, 0.0f, 1380.0f);

    g.setColour (paletteAccent1);
    for (int d = 0; d <= 15; d += 5)
    {
        juce::Path chevron;
        chevron.startNewSubPath ((float) (19 + d), 21.0f);
        chevron.lineTo ((float) (29 + d), 39.0f);
        chevron.lineTo ((float) (19 + d), 49.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.5f));
    }

    text ("TINDREL", 18.0f, true, paletteText, 53, 18, 157, 26);
    text ("WAVEFORM INSTRUMENT", 8.0f, true, paletteMutedText, 54, 43, 151, 13);
    text ("SOUND LIBRARY", 11.0f, true, paletteMutedText, 18, 77, 180, 17);
    text ("IMPORT FRAME SIZE", 9.0f, true, paletteMutedText, 18, 863, 180, 18);

    // Every row of boxes spans x 230 to 1364 with gaps of 12. Here 230 + 561 = 791, the next box
    // starts at 803, and 803 + 561 = 1364. The rows are 12 apart as well: 76 + 282 = 358, and the
    // next starts at 370. Changing one box means adjusting its neighbours.
    drawPanelBox (g, 230, 76, 561, 282);
    drawPanelBox (g, 803, 76, 561, 282);
    text ("OSCILLATOR", 10.0f, true, paletteMutedText, 248, 86, 91, 22);
    text ("A", 18.0f, true, paletteAccent1, 340, 85, 26, 23);

    drawPanelBox (g, 230, 370, 1134, 100);
    text (pageState.interactionsView() ? "EXTRA SOURCE > A / B" : "MODULATOR  >  CARRIER", 10.0f, true, paletteMutedText, 248, 386, 200, 18);
    g.setColour (paletteOutline);
    g.drawVerticalLine (817, 388.0f, 452.0f);
    g.drawVerticalLine (1205, 388.0f, 452.0f);
    if (! pageState.interactionsView())
        text ("SOURCES", 8.0f, true, paletteMutedText, 840, 448, 175, 14);

    drawPanelBox (g, 230, 482, 350, 192);
    drawPanelBox (g, 592, 482, 350, 192);
    drawPanelBox (g, 954, 482, 410, 192);
    text ("AMP ENVELOPE", 11.0f, true, paletteAccent1, 248, 491, 200, 23);

    drawPanelBox (g, 230, 686, 1134, 148);
    text ("MODULATION", 11.0f, true, paletteText, 248, 695, 160, 22);
    // Each entry is a text with its x, y, width and height. The route rows stand in two columns,
    // so the second three headings repeat the first three 564 further right, as 272 becomes 836.
    const std::pair<const char*, std::array<int, 4>> headings[] = {
        { "SOURCE", { 272, 720, 120, 13 } }, { "DESTINATION", { 414, 720, 170, 13 } }, { "AMOUNT", { 610, 720, 150, 13 } },
        { "SOURCE", { 836, 720, 120, 13 } }, { "DESTINATION", { 978, 720, 170, 13 } }, { "AMOUNT", { 1174, 720, 150, 13 } } };
    for (const auto& [s, r] : headings)
        text (s, 9.0f, false, paletteMutedText, r[0], r[1], r[2], r[3]);
    for (int j = 0; j < 4; ++j)
    {
        // Unlike the headings, the numbers take their places from the layout code, and their
        // values follow the route page: page 2 shows 9 to 12.
        const auto area = vorn::page::routeNumberArea (j);
        text (juce::String (vorn::page::routeNumberFor (pageState.routePage(), j)), 10.0f, true, paletteAccent4,
              area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred);
    }
}

// Reached when an oscillator's or motion source's wave has been edited. Besides posting the text
// it marks the playing sound as edited, and following the returned change lets the header and
// browser show it. A plain message should go to the footer directly, or the sound would be marked
// too.
void MainPage::setWaveStatus (const juce::String& text)
{
    footerSection.post (text);
    presetController.followPresetSession (presetController.presetSession().markEdited());
}

void MainPage::setAudioOutputNotice (const juce::String& text)
{
    footerSection.setNotice (text);
    modulationSection.setAudioOutputNotice (text);
    // The settings page can be null, in which case only the footer and the modulation section
    // receive the text.
    if (auto* settings = overlayHost.settingsPage())
        settings->setAudioOutputNotice (text);
}
