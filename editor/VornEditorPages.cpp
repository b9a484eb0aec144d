// The editor's timer, its overlays and the oscillator pages.
#include "editor/VornEditor.h"

#include "editor/CanvasScale.h"
#include "editor/LearnNotice.h"
#include "editor/OverlayOpening.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "updates/UpdateManager.h"
#include "workshops/ModulationSources.h"

#include <cmath>

namespace
{
using vorn::page::Overlay;
using vorn::page::OverlayAction;

// A close request of one overlay, posted to the message thread: it runs later, and only while the
// editor and that very overlay still exist, so an old request never closes a newer overlay.
void postOverlayClose (VornEditor& editor, juce::Component& overlay, void (*close) (VornEditor&, juce::Component&))
{
    juce::Component::SafePointer<juce::Component> safeEditor (&editor), safeOverlay (&overlay);
    juce::MessageManager::callAsync ([safeEditor, safeOverlay, close]
    {
        auto* e = getEditorFromSafePointer (safeEditor);
        if (e != nullptr && safeOverlay != nullptr)
            close (*e, *safeOverlay);
    });
}

void showOverlay (juce::Component& canvas, juce::Component& overlay)
{
    canvas.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    overlay.toFront (true);
    if (overlay.isShowing())
        overlay.grabKeyboardFocus();
}

bool isShown (const juce::Component* c) { return c != nullptr && c->isVisible(); }

vorn::page::OpenOverlays openOverlaysOf (const VornEditor& e)
{
    vorn::page::OpenOverlays o;
    o[Overlay::modulationWorkshop] = e.modulationWorkshop != nullptr;
    o[Overlay::waveWorkshop] = e.drawingOverlay != nullptr;
    o[Overlay::morphBuilder] = e.morphPanel != nullptr;
    o[Overlay::settingsPage] = isShown (e.settingsOverlay.get());
    o[Overlay::unisonPage] = isShown (e.reesePanel.get());
    o[Overlay::savePanel] = isShown (e.savePanel.get());
    o[Overlay::routeAmountPanel] = isShown (e.modulation.amountDialog());
    o[Overlay::filterFxPage] = isShown (e.filterFxPanel.get());
    return o;
}

// Carries out what an opening closes, deletes and hides first; creating and showing the opened
// overlay is left to the opening itself.
void closeForOpening (VornEditor& e, vorn::page::OverlayOpening opening)
{
    const auto plan = vorn::page::planOverlayOpening (opening, openOverlaysOf (e));
    auto act = [&plan] (Overlay o) { return plan[(size_t) o]; };
    auto removes = [&act] (Overlay o) { return act (o) == OverlayAction::remove || act (o) == OverlayAction::replace; };

    if (act (Overlay::waveWorkshop) == OverlayAction::remove)
        e.closeOverlay();
    if (removes (Overlay::modulationWorkshop))
        e.modulationWorkshop.reset();
    if (removes (Overlay::morphBuilder))
        e.morphPanel.reset();
    const std::pair<Overlay, juce::Component*> pages[] = {
        { Overlay::settingsPage, e.settingsOverlay.get() }, { Overlay::unisonPage, e.reesePanel.get() },
        { Overlay::savePanel, e.savePanel.get() },          { Overlay::routeAmountPanel, e.modulation.amountDialog() },
        { Overlay::filterFxPage, e.filterFxPanel.get() } };
    for (const auto& [overlay, component] : pages)
        if (act (overlay) == OverlayAction::hide && component != nullptr)
            component->setVisible (false);
}
} // namespace

void VornEditor::timerCallback()
{
    tickRepaints.clear();

    // 1. Update badge.
    if (updateManager != nullptr)
        header.showUpdateAvailable (updateManager->getStatus().state == vorn::updates::UpdateState::updateAvailable);

    // 2.
    modulation.tick();
    interaction.refreshSourceItems();
    refreshOscillatorSelector();

    // 3. The first voice-mode item names the polyphony.
    voice.tick();

    // 4. The window follows an interface size chosen elsewhere; a window the host holds outside the
    //    size limits is left alone.
    followInterfaceSize();

    // The host's notes on the on-screen keyboard; the meter and the spectrum rest while the output is
    // silent and sound wakes them.
    footer.tick();

    // 5, 6. MIDI-learn notice, announced once.
    const int learning = processor.midiLearnArmed.load();
    const auto notice = vorn::page::takeLearnNotice (processor.lastLearnedParameter,
                                                     [this] (int i) { return processor.midiCcMap[(size_t) i].load(); });
    if (notice.isNotEmpty())
        footer.post (notice);

    // 8, 9. A stale cable selection is dropped; the knob under the mouse lights its cables.
    cables.tick (tickRepaints);

    // 10, 16. A clocked rate is not editable.
    refreshRateKnobs();

    // 11. The live views, when what they show moved.
    bool moved = false;
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const float v = processor.rawParameters[(size_t) i]->load();
        moved = moved || vorn::page::floatBitsDiffer (v, parameterMoves.lastValues[(size_t) i]);
        parameterMoves.lastValues[(size_t) i] = v;
    }
    if (moved)
        parameterMoves.count += 1.0;
    const vorn::page::TickInputs inputs { (double) processor.stateRevision.load(), parameterMoves.count, learning };
    oscillators.tick (inputs, tickRepaints);
    motion.tick (inputs, tickRepaints);
    ampEnvelope.tick (tickRepaints);
    modEnvelope.tick (tickRepaints);

    // 12-15. Loads and identity changes that the editor did not make, and the edited mark.
    followPresetSession (presetSession.tick (vorn::browser::readPlayingSound (processor)));

    // The MIDI and modulation marks: a widget is repainted only when one of its marks changed.
    for (const auto* owner : parameterWidgetOwners())
        if (owner != nullptr)
            owner->showMarks (learning, tickRepaints);

    // 7. After the load and edit checks: a finished user preset list, and once a second the favorites.
    browser.poll();

}

void VornEditor::refreshRateKnobs()
{
    for (const auto* owner : parameterWidgetOwners())
        if (owner != nullptr)
            owner->refreshRateKnobs();
}

void VornEditor::closeOverlay()
{
    modulationWorkshop.reset();
    if (drawingOverlay != nullptr)
    {
        drawingOverlay.reset();
        oscillators.showViewInWorkshop (nullptr);
    }
}

void VornEditor::openDrawingOverlay (WaveView& view)
{
    if (view.isMotionLayer())
    {
        openModulationWorkshop (motionLayerSource (view.layer()));
        return;
    }
    closeForOpening (*this, vorn::page::OverlayOpening::waveWorkshop);
    if (drawingOverlay != nullptr)
        return;
    drawingOverlay = std::make_unique<DrawingOverlay> (view);
    oscillators.showViewInWorkshop (&view);
    auto& overlay = *drawingOverlay;
    drawingOverlay->onClose = [this, &overlay]
    {
        postOverlayClose (*this, overlay, [] (VornEditor& e, juce::Component& o)
        {
            if (e.drawingOverlay.get() == &o)
                e.closeOverlay();
        });
    };
    showOverlay (canvas, *drawingOverlay);
}

void VornEditor::openModulationWorkshop (int source)
{
    closeForOpening (*this, vorn::page::OverlayOpening::modulationWorkshop);
    modulationWorkshop = std::make_unique<ModulationWorkshop> (processor, source);
    auto& workshop = *modulationWorkshop;
    modulationWorkshop->onClose = [this, &workshop]
    {
        postOverlayClose (*this, workshop, [] (VornEditor& e, juce::Component& o)
        {
            if (e.modulationWorkshop.get() == &o)
                e.closeOverlay();
        });
    };
    showOverlay (canvas, *modulationWorkshop);
}

void VornEditor::openMorphPanel (WaveView& view)
{
    closeForOpening (*this, vorn::page::OverlayOpening::morphBuilder);
    morphPanel = std::make_unique<MorphPanel> (view);
    auto& panel = *morphPanel;
    morphPanel->onClose = [this, &panel]
    {
        postOverlayClose (*this, panel, [] (VornEditor& e, juce::Component& o)
        {
            if (e.morphPanel.get() == &o)
                e.morphPanel.reset();
        });
    };
    showOverlay (canvas, *morphPanel);
}

void VornEditor::toggleSettings()
{
    const bool closing = isShown (settingsOverlay.get());
    closeForOpening (*this, vorn::page::OverlayOpening::settingsButton);
    if (closing)
    {
        header.showSettingsOpen (false);
        return;
    }
    if (settingsOverlay == nullptr)
    {
        settingsOverlay = std::make_unique<SettingsOverlay> (processor);
        settingsOverlay->onClose = [this] { toggleSettings(); };
        settingsOverlay->onInterfaceScale = [this] (int percent)
        {
            // The choice is stored even where the window can only show it cut to the screen.
            processor.uiScale.exchange (percent);
            followInterfaceSize();
        };
        canvas.addChildComponent (*settingsOverlay);
    }
    settingsOverlay->refresh();
    settingsOverlay->setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    settingsOverlay->setVisible (true);
    settingsOverlay->toFront (true);
    header.showSettingsOpen (true);
    if (settingsOverlay->isShowing())
        settingsOverlay->grabKeyboardFocus();
}

void VornEditor::showFilterFxPanel()
{
    closeForOpening (*this, vorn::page::OverlayOpening::filterFxPage);
    filterFxPanel->setVisible (true);
    filterFxPanel->toFront (true);
}

void VornEditor::showReesePanel()
{
    // The filter and effects page stays shown beneath: it shows again when the unison page closes.
    closeForOpening (*this, vorn::page::OverlayOpening::unisonPage);
    reesePanel->setVisible (true);
    reesePanel->toFront (true);
    if (reesePanel->isShowing())
        reesePanel->grabKeyboardFocus();
}

void VornEditor::refreshOscillatorSelector()
{
    if (oscillators.refreshSelector())
        selectOscillatorPage (pageState.oscillatorPage());
}

void VornEditor::selectOscillatorPage (int page)
{
    followPageRefresh (pageState.showOscillator (page, oscillators.activeMask()));
}

void VornEditor::ampEnvelopeWorkshopAsked()
{
    openModulationWorkshop (ampEnvelopeSource);
}

void VornEditor::modEnvelopeWorkshopAsked()
{
    openModulationWorkshop (modEnvelopePageSource (pageState.envelopePage()));
}

void VornEditor::motionWorkshopAsked()
{
    openModulationWorkshop (motionPageSource (pageState.lfoPage()));
}

void VornEditor::showRoutePage (int page)
{
    followPageRefresh (pageState.showRoutes (page));
    modulation.showRoutePage (pageState.routePage());
}

void VornEditor::showPageInViews()
{
    oscillators.showPage (pageState);
    interaction.showPage (pageState);
    modEnvelope.showPage (pageState);
    motion.showPage (pageState);
}

void VornEditor::footerSpectrumExpanded (bool expanded)
{
    followPageRefresh (pageState.expandSpectrum (expanded));
}

void VornEditor::followPageRefresh (const vorn::page::PageRefresh& refresh)
{
    if (refresh.closeWaveTools)
    {
        closeOverlay();
        morphPanel.reset();
    }
    showPageInViews();
    if (refresh.layout)
        resized();
    if (refresh.oscillatorView)
        oscillators.lowerView().repaint();
    if (refresh.motionView)
        motion.view().repaint();
    if (refresh.envelopeView)
        modEnvelope.view().repaint();
    if (refresh.background)
        canvas.repaint();
}
