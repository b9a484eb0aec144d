// The editor's tick and the oscillator pages.
#include "editor/VornEditor.h"

#include "editor/CanvasScale.h"
#include "editor/LearnNotice.h"
#include "editor/OscillatorPages.h"
#include "editor/ParameterWidgetStyle.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ClockedRates.h"
#include "engine/parameters/RoutingTable.h"
#include "updates/UpdateManager.h"

#include <cmath>
#include <cstring>

namespace
{
bool offsetDiffers (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) != 0; // a NaN that stays NaN is no change
}
} // namespace

void VornEditor::displayFrame()
{
    if (tickPacing.frame (juce::Time::getMillisecondCounterHiRes()))
        tick();
}

void VornEditor::stopTicking()
{
    tickFrames = {};
}

void VornEditor::tick()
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
    refreshRoutingButtons();
    refreshRouteRows();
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
    if (cableInteraction.dropStaleSelection())
        wireOverlay.repaint();
    updateHoveredTarget();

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
    routePageBox.setSelectedId (pageState.routePage() + 1, juce::dontSendNotification);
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
        overlayHost.closeWaveTools();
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
