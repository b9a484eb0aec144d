// The editor's timer, its overlays and the oscillator pages.
#include "editor/VornEditor.h"

#include "editor/CanvasScale.h"
#include "editor/LearnNotice.h"
#include "editor/OscillatorPages.h"
#include "editor/OverlayOpening.h"
#include "editor/ParameterWidgetStyle.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ClockedRates.h"
#include "engine/parameters/RoutingTable.h"
#include "updates/UpdateManager.h"

#include <cmath>
#include <cstring>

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

bool offsetDiffers (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) != 0; // a NaN that stays NaN is no change
}
} // namespace

void VornEditor::timerCallback()
{
    tickRepaints.clear();
    auto value = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    auto repaintFromTick = [this] (juce::Component& c)
    {
        c.repaint();
        tickRepaints.note (c);
    };

    // 1. Update badge.
    if (updateManager != nullptr)
        header.showUpdateAvailable (updateManager->getStatus().state == vorn::updates::UpdateState::updateAvailable);

    // 2.
    modulation.tick();
    refreshExtraSourceItems();
    refreshOscillatorSelector();

    // 3. The first voice-mode item names the polyphony; the shown text follows when it is selected.
    if (auto& voiceMode = choices[(size_t) vorn::param::voiceMode])
    {
        const auto text = vorn::page::polyphonyItemText (processor.maxPolyphony.load());
        if (voiceMode->getItemText (0) != text)
        {
            const bool shown = voiceMode->getSelectedId() == 1; // asked before the item text changes
            voiceMode->changeItemText (1, text);
            if (shown)
                voiceMode->setSelectedId (1, juce::dontSendNotification);
        }
    }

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
    {
        bool moved = false;
        for (int i = 0; i < vorn::parameterCount; ++i)
        {
            const float v = value (i);
            moved = moved || offsetDiffers (v, liveViews.lastValues[(size_t) i]);
            liveViews.lastValues[(size_t) i] = v;
        }
        if (moved)
            liveViews.parameterMoves += 1.0;

        const double revision = (double) processor.stateRevision.load();
        auto waveKey = [&] (const WaveView& view)
        {
            double live = 0.0;
            if (view.layerIndex == -4)
                live = processor.sequencerDisplayValue.load();
            else if (view.layerIndex < 0 && view.layerIndex >= -3)
                live = processor.lfoDisplayValues[(size_t) (-view.layerIndex - 1)].load();
            return vorn::page::RepaintGate<5>::Key { revision, (double) view.layerIndex, view.showWarped ? 1.0 : 0.0, live,
                                                     liveViews.parameterMoves };
        };
        auto envelopeKey = [] (const EnvelopeView& view)
        {
            const auto s = view.readShape();
            return vorn::page::RepaintGate<9>::Key { (double) view.firstParameter, s.attack, s.decay, s.sustain, s.release,
                                                     s.attackCurve, s.decayCurve, s.releaseCurve, view.readLevel() };
        };
        if (liveViews.waveA.changed (waveKey (waveA)))
            repaintFromTick (waveA);
        if (liveViews.waveB.changed (waveKey (waveB)))
            repaintFromTick (waveB);
        if (liveViews.lfoDraw.changed (waveKey (lfoDraw)))
            repaintFromTick (lfoDraw);
        if (liveViews.ampEnvelope.changed (envelopeKey (ampEnvelopeView)))
            repaintFromTick (ampEnvelopeView);
        if (liveViews.modEnvelope.changed (envelopeKey (modEnvelopeView)))
            repaintFromTick (modEnvelopeView);
    }

    // 12-15. Loads and identity changes that the editor did not make, and the edited mark.
    followPresetSession (presetSession.tick (vorn::browser::readPlayingSound (processor)));

    // The MIDI and modulation marks: a widget is repainted only when one of its marks changed.
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const bool mapped = processor.midiCcMap[(size_t) i].load() >= 0;
        const bool armed = learning == i;
        if (auto& c = controls[(size_t) i])
        {
            auto& dial = c->dial;
            const float offset = processor.modulationDisplay[(size_t) i].load();
            if (dial.midiMapped != mapped || dial.midiLearning != armed || offsetDiffers (dial.modulationOffset, offset))
            {
                dial.midiMapped = mapped;
                dial.midiLearning = armed;
                dial.modulationOffset = offset;
                repaintFromTick (dial);
            }
        }
        else if (auto& b = choices[(size_t) i])
        {
            if (b->midiMapped != mapped || b->midiLearning != armed)
            {
                b->midiMapped = mapped;
                b->midiLearning = armed;
                repaintFromTick (*b);
            }
        }
    }

    // 7. After the load and edit checks: a finished user preset list, and once a second the favorites.
    browser.poll();

    // 17.
    undoButtonA.setEnabled (waveA.canUndo());
    undoButtonB.setEnabled (waveB.canUndo());
    undoButtonLfo.setEnabled (lfoDraw.canUndo());
}

void VornEditor::refreshRateKnobs()
{
    for (const auto& r : vorn::clockedRates)
        if (auto& knob = controls[(size_t) r.rate])
            knob->setEnabled (vorn::rateRunsFree (processor.rawParameters[(size_t) r.clock]->load()));
}

void VornEditor::closeOverlay()
{
    modulationWorkshop.reset();
    if (drawingOverlay != nullptr)
    {
        // The borrowed view goes back to its old place in the z-order: behind the cable layer and the
        // controls that were above it.
        auto& view = drawingOverlay->getView();
        int index = borrowedViewAbove != nullptr && borrowedViewAbove->getParentComponent() == &canvas
                        ? canvas.getIndexOfChildComponent (borrowedViewAbove.getComponent())
                        : borrowedViewIndex;
        canvas.addChildComponent (view, index);
        view.setVisible (true);
        borrowedViewAbove = nullptr;
        borrowedViewIndex = -1;
        drawingOverlay.reset();
        resized();
    }
}

void VornEditor::openDrawingOverlay (WaveView& view)
{
    if (view.layerIndex < 0)
    {
        openModulationWorkshop (-1 - view.layerIndex);
        return;
    }
    closeForOpening (*this, vorn::page::OverlayOpening::waveWorkshop);
    if (drawingOverlay != nullptr)
        return;
    borrowedViewIndex = canvas.getIndexOfChildComponent (&view);
    borrowedViewAbove = borrowedViewIndex >= 0 ? canvas.getChildComponent (borrowedViewIndex + 1) : nullptr;
    drawingOverlay = std::make_unique<DrawingOverlay> (view);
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
    const int mask = vorn::page::oscillatorMaskOf ([this] (int i) { return processor.rawParameters[(size_t) i]->load(); });
    if (mask == activeOscillatorMask)
        return;
    activeOscillatorMask = mask;
    oscillatorSelect.clear (juce::dontSendNotification);
    for (const auto& item : vorn::page::oscillatorSelectorItems (mask))
        oscillatorSelect.addItem (item.text, item.id);
    addOscillator.setEnabled (vorn::page::oscillatorToAdd (mask) >= 0);
    selectOscillatorPage (pageState.oscillatorPage());
}

void VornEditor::selectOscillatorPage (int page)
{
    followPageRefresh (pageState.showOscillator (
        page, vorn::page::oscillatorMaskOf ([this] (int i) { return processor.rawParameters[(size_t) i]->load(); })));
    const int shown = pageState.oscillatorPage();
    oscillatorSelect.setSelectedId (shown + 1, juce::dontSendNotification);
    removeOscillator.setEnabled (shown > 1);
}

void VornEditor::showRoutePage (int page)
{
    followPageRefresh (pageState.showRoutes (page));
    modulation.showRoutePage (pageState.routePage());
}

void VornEditor::showPageInViews()
{
    waveB.layerIndex = pageState.oscillatorPage();
    lfoDraw.layerIndex = pageState.motionLayer();
    modEnvelopeView.firstParameter = pageState.modEnvelopeFirstParameter();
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
        waveB.repaint();
    if (refresh.motionView)
        lfoDraw.repaint();
    if (refresh.envelopeView)
        modEnvelopeView.repaint();
    if (refresh.background)
        canvas.repaint();
}
