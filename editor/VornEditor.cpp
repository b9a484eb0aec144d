#include "editor/VornEditor.h"

#include "editor/CanvasScale.h"
#include "editor/WindowFit.h"
#include "editor/OscillatorPages.h"
#include "editor/ParameterWidgetStyle.h"
#include "editor/RouteMenuItems.h"
#include "ui/ApplyTheme.h"
#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/sounddata/FactoryPreset.h"
#include "library/FactoryCatalogue.h"
#include "library/PresetTags.h"
#include "updates/SharedUpdateManager.h"

namespace
{
juce::Colour paletteSlot (int slot)
{
    return currentPalette[(size_t) juce::jlimit (0, 9, slot)];
}

// A parameter's control on the page: its knob, else its choice box (nullptr when it has neither).
juce::Component* parameterWidget (const VornEditor& e, int parameter)
{
    if (auto& knob = e.controls[(size_t) parameter])
        return knob.get();
    return e.choices[(size_t) parameter].get();
}
} // namespace

VornEditor::VornEditor (VornProcessor& p, const juce::File& favoritesFile, const juce::File& userPresetFolder)
    : juce::AudioProcessorEditor (p),
      processor (p),
      updateManager (vorn::updates::getSharedUpdateManager()),
      themeKey (makeThemeKey (currentTheme, currentAccent)),
      waveA (p, 0),
      waveB (p, 1),
      lfoDraw (p, -1),
      ampEnvelopeView (p, vorn::param::attack, paletteAccent1),
      modEnvelopeView (p, vorn::param::modAttack, paletteAccent3),
      browser (*this, favoritesFile, userPresetFolder),
      footer (p, *this),
      presetSession (p.compareStore, [this] { return vorn::browser::readPlayingSound (processor); },
                     [this] { return vorn::browser::derivePresetTitle (processor.parameters.state, browser.model().entries(),
                                                                       browser.model().factoryCount()); })
{
    // 2. The interface size, read before the resize limits: JUCE's setResizeLimits ends with
    //    setBoundsConstrained, which gives the empty editor the minimum size and stores 70 through resized.
    const int initialScale = processor.uiScale.load();

    // 3.
    setLookAndFeel (&look);
    waveA.setComponentID ("waveA");
    waveB.setComponentID ("waveB");
    lfoDraw.setComponentID ("lfoDraw");
    showPageInViews();
    addAndMakeVisible (canvas);
    canvas.addAndMakeVisible (header);
    canvas.onPaint = [this] (juce::Graphics& g) { paintBackground (g); };

    // 4. Adding order is z-order.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &waveA, &waveB, &lfoDraw, &ampEnvelopeView, &modEnvelopeView, &browser,
             &importSizeBox, &importButtonA, &importButtonB,
             &undoButtonA, &undoButtonB, &undoButtonLfo, &warpedButtonA, &warpedButtonB, &morphA, &morphB,
             &expandA, &expandB, &expandLfo, &lfoSelect, &envSelect })
        canvas.addAndMakeVisible (c);

    // 5-8, 10-11. The browser, the header and the footer are sections of their own.

    importButtonA.onClick = [this] { openWavetableImport (0); };
    importButtonB.onClick = [this] { openWavetableImport (pageState.oscillatorPage()); };

    // 12.
    morphA.setComponentID ("morphA");
    morphB.setComponentID ("morphB");
    morphA.setTooltip ("Draw two endpoints, build a morph and animate it.");
    morphB.setTooltip ("Draw two endpoints, build a morph and animate it.");
    morphA.onClick = [this] { openMorphPanel (waveA); };
    morphB.onClick = [this] { openMorphPanel (waveB); };
    expandA.setComponentID ("expandA");
    expandB.setComponentID ("expandB");
    expandLfo.setComponentID ("expandLfo");
    expandA.onClick = [this] { openDrawingOverlay (waveA); };
    expandB.onClick = [this] { openDrawingOverlay (waveB); };
    expandLfo.onClick = [this] { openModulationWorkshop (pageState.lfoPage()); };
    canvas.addAndMakeVisible (expandMod);
    canvas.addAndMakeVisible (expandAmp);
    expandMod.setComponentID ("expandMod");
    expandAmp.setComponentID ("expandAmp");
    expandMod.onClick = [this] { openModulationWorkshop (4 + pageState.envelopePage()); };
    expandAmp.onClick = [this] { openModulationWorkshop (6); };
    undoButtonA.onClick = [this] { waveA.undoWaveEdit(); };
    undoButtonB.onClick = [this] { waveB.undoWaveEdit(); };
    undoButtonLfo.onClick = [this] { lfoDraw.undoWaveEdit(); };

    // 13.
    const juce::String warpedTip = "Switch between the source waveform and local warped preview. Drawing edits the raw frame.";
    for (auto* pair : { &warpedButtonA, &warpedButtonB })
    {
        pair->setClickingTogglesState (true);
        pair->setToggleState (true, juce::dontSendNotification);
        pair->setTooltip (warpedTip);
    }
    warpedButtonB.setColour (juce::TextButton::textColourOnId, paletteAccent2);
    warpedButtonA.onClick = [this]
    {
        waveA.showWarped = warpedButtonA.getToggleState();
        warpedButtonA.setButtonText (waveA.showWarped ? "Warped" : "Raw");
        waveA.repaint();
    };
    warpedButtonB.onClick = [this]
    {
        waveB.showWarped = warpedButtonB.getToggleState();
        warpedButtonB.setButtonText (waveB.showWarped ? "Warped" : "Raw");
        waveB.repaint();
    };

    // 14.
    importSizeBox.addItemList ({ "256 samples", "512 samples", "1024 samples", "2048 samples" }, 1);
    importSizeBox.setSelectedId (3, juce::sendNotificationAsync);
    importSizeBox.setTooltip ("Samples per frame for WAV/AIFF imports");

    // 15.
    for (auto* view : { &waveA, &waveB, &lfoDraw })
        view->onStatus = [this] (const juce::String& text) { setWaveStatus (text); };

    // 16.
    lfoSelect.setComponentID ("lfoSelect");
    lfoSelect.addItemList ({ "LFO 1", "LFO 2", "LFO 3", "Sequencer" }, 1);
    lfoSelect.setSelectedId (1, juce::dontSendNotification);
    lfoSelect.setTooltip ("Select an independent drawable LFO. Each retriggers with the note.");
    lfoSelect.onChange = [this] { followPageRefresh (pageState.showLfo (lfoSelect.getSelectedId() - 1)); };
    envSelect.setComponentID ("envSelect");
    envSelect.addItemList ({ "MOD ENVELOPE 1", "MOD ENVELOPE 2" }, 1);
    envSelect.setSelectedId (1, juce::dontSendNotification);
    envSelect.onChange = [this] { followPageRefresh (pageState.showEnvelope (envSelect.getSelectedId() - 1)); };

    // 17, 18. Parameter widgets in index order, each added when made.
    for (int i = 0; i < vorn::parameterCount; ++i)
        buildParameterWidget (i);

    // 19, 20. The route rows; each amount knob's drag is one route edit.
    modulation.addRows();
    refreshExtraSourceItems();
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const int depth = vorn::routeParameters (r).depth;
        modulation.makeAmountKnobOneRouteEdit (*controls[(size_t) depth], depth);
    }
    canvas.addAndMakeVisible (interactionsButton);
    interactionsButton.setComponentID ("interactions");
    interactionsButton.setTooltip ("Choose independent C-F sources for A and B. Removed sources fade out; routes resume when re-added. No feedback loops.");
    interactionsButton.onClick = [this]
    {
        const auto refresh = pageState.toggleInteractions();
        interactionsButton.setButtonText (pageState.interactionsView() ? "A/B + sources" : "C-F > A/B...");
        followPageRefresh (refresh);
    };
    for (int r = 0; r < 12; ++r)
        choices[(size_t) vorn::routeParameters (r).extraTarget]->setTooltip (
            "C-F target overrides the left destination. Use left target restores A/B routing. Removed oscillators retain silent routes until re-added.");
    choices[(size_t) vorn::param::route]->setTooltip ("Choose which oscillator modulates the other. Modulation remains active when the modulator level is zero.");

    // 21, 22. The bottom row: keyboard, spectrum, meter and the status line.
    footer.addTo (canvas);

    // 23. The filter and effects page takes the widgets of its parameters.
    const auto layout = vorn::page::computePageLayout (pageState);
    filterFxPanel = std::make_unique<FilterFxPanel> (processor);
    canvas.addChildComponent (*filterFxPanel);
    filterFxPanel->setBounds (layout[vorn::page::Widget::filterFxPanel].bounds);
    filterFxPanel->onClose = [this] { filterFxPanel->setVisible (false); };
    canvas.addAndMakeVisible (filterFxButton);
    filterFxButton.setComponentID ("filterFxButton");
    filterFxButton.onClick = [this] { showFilterFxPanel(); };
    for (int i = vorn::param::filter1On; i < vorn::parameterCount; ++i)
    {
        juce::Component* widget = parameterWidget (*this, i);
        const auto& place = layout.parameters[(size_t) i];
        filterFxPanel->addChildComponent (widget);
        widget->setBounds (place.bounds);
        widget->setVisible (place.visible);
    }

    // 24. The unison page.
    reesePanel = std::make_unique<ReesePanel>();
    canvas.addChildComponent (*reesePanel);
    reesePanel->setBounds (layout[vorn::page::Widget::reesePanel].bounds);
    reesePanel->onClose = [this] { reesePanel->setVisible (false); };
    reeseButton.setComponentID ("reeseButton");
    canvas.addAndMakeVisible (reeseButton);
    reeseButton.onClick = [this] { showReesePanel(); };
    for (int i : { vorn::param::unisonVoices, vorn::param::unisonDetune, vorn::param::unisonSpread })
    {
        juce::Component* widget = parameterWidget (*this, i);
        reesePanel->addAndMakeVisible (widget);
        widget->setBounds (layout.parameters[(size_t) i].bounds);
    }

    // 25.
    oscillatorSelect.setComponentID ("oscillatorSelect");
    oscillatorSelect.setTooltip ("Select oscillator B, C, D, E or F to edit. All enabled oscillators play together.");
    addOscillator.setComponentID ("addOscillator");
    addOscillator.setTooltip ("Add an oscillator, up to six total. Removed slots keep their waveform and settings.");
    removeOscillator.setComponentID ("removeOscillator");
    removeOscillator.setTooltip ("Remove this extra oscillator from the sound. Its settings are retained for re-adding.");
    canvas.addAndMakeVisible (oscillatorSelect);
    canvas.addAndMakeVisible (addOscillator);
    canvas.addAndMakeVisible (removeOscillator);
    oscillatorSelect.onChange = [this] { selectOscillatorPage (oscillatorSelect.getSelectedId() - 1); };
    addOscillator.onClick = [this]
    {
        const int page = vorn::page::oscillatorToAdd (
            vorn::page::oscillatorMaskOf ([this] (int i) { return processor.rawParameters[(size_t) i]->load(); }));
        if (page < 0)
            return;
        processor.setParameterViaHost (vorn::page::oscillatorEnableParameter (page), 1.0f);
        refreshOscillatorSelector();
        selectOscillatorPage (page);
        footer.post (vorn::page::oscillatorAddedText (page));
    };
    removeOscillator.onClick = [this]
    {
        const int page = pageState.oscillatorPage();
        if (page < 2)
            return;
        processor.setParameterViaHost (vorn::page::oscillatorEnableParameter (page), 0.0f);
        refreshOscillatorSelector();
        footer.post (vorn::page::oscillatorRemovedText);
    };

    // 26-28.
    refreshOscillatorSelector();
    const auto opened = presetSession.soundArrived (vorn::browser::SoundOrigin::editorOpened);
    if (processor.parameters.state.getProperty ("userPresetName").toString().isNotEmpty())
        browser.showUserPresets();

    // 29.
    followPresetSession (opened);
    undoButtonA.setEnabled (false);
    undoButtonB.setEnabled (false);
    undoButtonLfo.setEnabled (false);

    // 30. Shape boxes.
    WaveView* views[] = { &waveA, &waveB, &lfoDraw };
    for (int k = 0; k < 3; ++k)
    {
        auto& box = shapeChoice[(size_t) k];
        canvas.addAndMakeVisible (box);
        box.setComponentID ("shapeChoice" + juce::String (k));
        box.addItemList (vorn::getShapeNames (k == 2), 1);
        box.setTextWhenNothingSelected ("Shape...");
        box.setTooltip ("Load a shape into the selected frame or motion source. Drawing and Undo remain available. Expand for frame editing and redo.");
        box.onChange = [this, &box, view = views[k]]
        {
            const int id = box.getSelectedId();
            if (id > 0)
            {
                view->loadShape (id - 1);
                box.setSelectedId (0, juce::dontSendNotification);
            }
        };
    }

    // 30, 31. The jacks and the cable layer, and above them the wiring and routing buttons.
    cables.addJacksAndLayer();
    modulation.addButtons();


    // 32.
    modulation.refreshButtons();
    setResizable (true, true);
    setResizeLimits (966, 658, 1725, 1175);
    const auto size = vorn::page::windowSizeForScale (initialScale);
    setSize (size.x, size.y);
    themeObservers.add (this);
    startTimerHz (24);
}

VornEditor::~VornEditor()
{
    presetSession.closing();
    themeObservers.remove (this);
    cables.close();
    processor.commitRouteEdit();
    processor.midiLearnArmed.exchange (-1);
    stopTimer();
    setLookAndFeel (nullptr);
}

void VornEditor::buildParameterWidget (int i)
{
    const auto& info = vorn::parameterTable[(size_t) i];
    if (vorn::isSteppedParameter (i))
    {
        auto box = std::make_unique<ui::MidiComboBox>();
        box->setComponentID (info.id);
        box->onRightClick = [this, i, b = box.get()] (const juce::MouseEvent&) { modulation.showParameterMenu (i, *b); };
        box->addItemList (vorn::page::choiceItemsFor (i, processor.maxPolyphony.load()), 1);
        box->setTooltip (vorn::page::choiceTooltipFor (i));
        canvas.addAndMakeVisible (*box);
        auto& added = *box;
        choices[(size_t) i] = std::move (box);

        if (vorn::isRouteSourceParameter (i))
        {
            added.onChange = [this, i, &added]
            {
                if (added.getSelectedId() > 0)
                    processor.setRouteParameter (i, (float) (added.getSelectedId() - 1));
            };
            auto attachment = std::make_unique<juce::ParameterAttachment> (
                *processor.parameterObjects[(size_t) i],
                [&added] (float value) { added.setSelectedId (juce::roundToInt (value) + 1, juce::dontSendNotification); });
            attachment->sendInitialUpdate();
            sourceAttachments.push_back (std::move (attachment));
        }
        else
            comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
                processor.parameters, info.id, added));
        return;
    }

    const auto style = vorn::page::knobStyleFor (i);
    auto control = std::make_unique<ParameterControl> (processor, i, style.caption, paletteSlot (style.accentSlot), style.horizontal);
    control->dial.onRightClick = [this, i, c = control.get()] { modulation.showParameterMenu (i, c->dial); };
    canvas.addAndMakeVisible (*control);
    controls[(size_t) i] = std::move (control);
}

void VornEditor::refreshExtraSourceItems()
{
    int removedMask = 0;
    for (int k = 0; k < 4; ++k)
        if (processor.rawParameters[(size_t) vorn::routerow::oscillatorEnableParameter (2 + k)]->load() < 0.5f)
            removedMask |= 1 << k;
    for (const bool toB : { false, true })
        if (auto& box = choices[(size_t) (toB ? vorn::param::bModSource : vorn::param::aModSource)])
        {
            const auto texts = vorn::routerow::extraSourceItemTexts (toB, removedMask);
            for (int k = 0; k < 4; ++k)
                if (box->getItemText (k + 1) != texts[k])
                    box->changeItemText (k + 2, texts[k]);
        }
}

juce::Component* VornEditor::findShownParameterWidget (int parameter) const
{
    if (parameter < 0 || parameter >= vorn::parameterCount)
        return nullptr;
    auto* widget = parameterWidget (*this, parameter);
    const bool onPanel = parameter >= vorn::param::filter1On; // the filter and effects parameters live on their panel
    if (widget == nullptr || ! widget->isVisible() || (onPanel && ! (filterFxPanel != nullptr && filterFxPanel->isVisible())))
        return nullptr;
    return widget;
}

void VornEditor::modulationWiringChanged (bool dropSelection)
{
    if (dropSelection)
        cables.dropSelection();
    cables.showWires (modulation.wiringShown(), modulation.wiringSource());
}

void VornEditor::cableRouteConnected (int route)
{
    modulation.refreshRows();
    showRoutePage (route / 4);
}

void VornEditor::paint (juce::Graphics& g)
{
    g.fillAll (paletteBackground);
}

void VornEditor::resized()
{
    const auto scale = vorn::page::computeCanvasScale (getWidth(), getHeight());
    if (scale.storedScale > 0
        && ! vorn::page::keepsStoredScale (processor.uiScale.load(), getWidth(), getHeight(), availableSpace))
        processor.uiScale.exchange (scale.storedScale);
    canvas.setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    canvas.setTransform (scale.transform);
    applyLayout (vorn::page::computePageLayout (pageState));
}

void VornEditor::setAvailableSpace (juce::Point<int> space)
{
    availableSpace = space;
    const auto limits = vorn::page::sizeLimitsWithin (space);
    setResizeLimits (limits.minimum.x, limits.minimum.y, limits.maximum.x, limits.maximum.y);
    followInterfaceSize();
}

void VornEditor::followInterfaceSize()
{
    if (const auto size = vorn::page::requestedWindowSize (processor.uiScale.load(), getWidth(), getHeight(), availableSpace))
        setSize (size->x, size->y);
}

void VornEditor::applyLayout (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    auto place = [] (juce::Component& c, const vorn::page::Placement& p)
    {
        c.setBounds (p.bounds);
        c.setVisible (p.visible);
    };

    header.place (layout);
    modulation.place (layout);
    browser.place (layout);
    place (importSizeBox, layout[W::importSizeBox]);
    place (oscillatorSelect, layout[W::oscillatorSelect]);
    place (addOscillator, layout[W::addOscillator]);
    place (removeOscillator, layout[W::removeOscillator]);
    place (shapeChoice[0], layout[W::shapeChoiceA]);
    place (shapeChoice[1], layout[W::shapeChoiceB]);
    place (shapeChoice[2], layout[W::shapeChoiceLfo]);
    place (morphA, layout[W::morphA]);
    place (morphB, layout[W::morphB]);
    place (expandA, layout[W::expandA]);
    place (expandB, layout[W::expandB]);
    place (warpedButtonA, layout[W::warpedButtonA]);
    place (warpedButtonB, layout[W::warpedButtonB]);
    place (undoButtonA, layout[W::undoButtonA]);
    place (undoButtonB, layout[W::undoButtonB]);
    place (importButtonA, layout[W::importButtonA]);
    place (importButtonB, layout[W::importButtonB]);
    if (drawingOverlay == nullptr || &drawingOverlay->getView() != &waveA)
        place (waveA, layout[W::waveA]);
    if (drawingOverlay == nullptr || &drawingOverlay->getView() != &waveB)
        place (waveB, layout[W::waveB]);
    place (interactionsButton, layout[W::interactionsButton]);
    place (ampEnvelopeView, layout[W::ampEnvelopeView]);
    place (expandAmp, layout[W::expandAmp]);
    place (envSelect, layout[W::envSelect]);
    place (expandMod, layout[W::expandMod]);
    place (modEnvelopeView, layout[W::modEnvelopeView]);
    place (lfoSelect, layout[W::lfoSelect]);
    place (expandLfo, layout[W::expandLfo]);
    place (undoButtonLfo, layout[W::undoButtonLfo]);
    place (lfoDraw, layout[W::lfoDraw]);
    place (reeseButton, layout[W::reeseButton]);
    place (filterFxButton, layout[W::filterFxButton]);
    footer.place (layout);
    cables.place (layout);

    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const auto& p = layout.parameters[(size_t) i];
        if (p.parent != vorn::page::Parent::canvas)
            continue; // placed once inside their panel
        juce::Component* widget = parameterWidget (*this, i);
        if (widget != nullptr)
            place (*widget, p);
    }

    refreshRateKnobs();

    if (drawingOverlay != nullptr)
        drawingOverlay->resized();
}

void VornEditor::paintBackground (juce::Graphics& g)
{
    auto text = [&g] (const juce::String& s, float size, bool bold, juce::Colour colour, int x, int y, int w, int h,
                      juce::Justification j = juce::Justification::centredLeft)
    {
        g.setColour (colour);
        g.setFont (makeUiFont (size, bold ? juce::Font::bold : 0));
        g.drawText (s, x, y, w, h, j, true);
    };

    g.fillAll (paletteBackground);
    g.setColour (paletteField);
    g.fillRect (0, 0, 216, 940);
    g.setColour (paletteOutline);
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
    const std::pair<const char*, std::array<int, 4>> headings[] = {
        { "SOURCE", { 272, 720, 120, 13 } }, { "DESTINATION", { 414, 720, 170, 13 } }, { "AMOUNT", { 610, 720, 150, 13 } },
        { "SOURCE", { 836, 720, 120, 13 } }, { "DESTINATION", { 978, 720, 170, 13 } }, { "AMOUNT", { 1174, 720, 150, 13 } } };
    for (const auto& [s, r] : headings)
        text (s, 9.0f, false, paletteMutedText, r[0], r[1], r[2], r[3]);
    for (int j = 0; j < 4; ++j)
    {
        const auto area = vorn::page::routeNumberArea (j);
        text (juce::String (vorn::page::routeNumberFor (pageState.routePage(), j)), 10.0f, true, paletteAccent4,
              area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred);
    }
}

void VornEditor::themeChanged()
{
    const int key = makeThemeKey (currentTheme, currentAccent);
    if (key == themeKey)
        return;
    look.applyPalette();
    applyThemeToComponent (*this, themeKey);
    themeKey = key;
    sendLookAndFeelChange();
    repaint();
}

void VornEditor::setWaveStatus (const juce::String& text)
{
    footer.post (text);
    followPresetSession (presetSession.markEdited());
}

VornEditor* getEditorFromSafePointer (const juce::Component::SafePointer<juce::Component>& pointer)
{
    return dynamic_cast<VornEditor*> (pointer.getComponent());
}
