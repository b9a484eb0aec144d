// The main page's tick and page switches.
#include "editor/MainPage.h"

#include "editor/CanvasScale.h"
#include "editor/LearnNotice.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "updates/UpdateManager.h"
#include "workshops/ModulationSources.h"

#include <cmath>

void MainPage::tick()
{
    tickRepaintLog.clear();

    // 1. Update badge.
    if (updates != nullptr)
        headerSection.showUpdateAvailable (updates->getStatus().state == vorn::updates::UpdateState::updateAvailable);

    // 2.
    modulationSection.tick();
    interactionSection.refreshSourceItems();
    refreshOscillatorSelector();

    // 3. The first voice-mode item names the polyphony.
    voiceSection.tick();

    // The host's notes on the on-screen keyboard; the meter and the spectrum rest while the output is
    // silent and sound wakes them.
    footerSection.tick();

    // 5, 6. MIDI-learn notice, announced once.
    const int learning = processor.midiLearnArmed.load();
    const auto notice = vorn::page::takeLearnNotice (processor.lastLearnedParameter,
                                                     [this] (int i) { return processor.midiCcMap[(size_t) i].load(); });
    if (notice.isNotEmpty())
        footerSection.post (notice);

    // 8, 9. A stale cable selection is dropped; the knob under the mouse lights its cables.
    cableOverlay.tick (tickRepaintLog);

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
    oscillatorSection.tick (inputs, tickRepaintLog);
    motionSection.tick (inputs, tickRepaintLog);
    ampEnvelopeSection.tick (tickRepaintLog);
    modEnvelopeSection.tick (tickRepaintLog);

    // 12-15. Loads and identity changes that the editor did not make, and the edited mark.
    presetController.followPresetSession (presetController.presetSession().tick (vorn::browser::readPlayingSound (processor)));

    // The MIDI and modulation marks: a widget is repainted only when one of its marks changed.
    for (const auto* owner : parameterWidgetOwners())
        if (owner != nullptr)
            owner->showMarks (learning, tickRepaintLog);

    // 7. After the load and edit checks: a finished user preset list, and once a second the favorites.
    browserSection.poll();
}

void MainPage::refreshRateKnobs()
{
    for (const auto* owner : parameterWidgetOwners())
        if (owner != nullptr)
            owner->refreshRateKnobs();
}

void MainPage::refreshOscillatorSelector()
{
    if (oscillatorSection.refreshSelector())
        selectOscillatorPage (pageState.oscillatorPage());
}

void MainPage::selectOscillatorPage (int page)
{
    followPageRefresh (pageState.showOscillator (page, oscillatorSection.activeMask()));
}

void MainPage::ampEnvelopeWorkshopAsked()
{
    overlayHost.openModulationWorkshop (ampEnvelopeSource);
}

void MainPage::modEnvelopeWorkshopAsked()
{
    overlayHost.openModulationWorkshop (modEnvelopePageSource (pageState.envelopePage()));
}

void MainPage::motionWorkshopAsked()
{
    overlayHost.openModulationWorkshop (motionPageSource (pageState.lfoPage()));
}

void MainPage::showRoutePage (int page)
{
    followPageRefresh (pageState.showRoutes (page));
    modulationSection.showRoutePage (pageState.routePage());
}

void MainPage::refreshRestoredSound()
{
    refreshRateKnobs();
    oscillatorSection.repaintViews();
    motionSection.view().repaint();
    refreshOscillatorSelector();
    modulationSection.refreshRows();
    interactionSection.refreshSourceItems();
    modulationSection.refreshButtons();
}

void MainPage::showPageInViews()
{
    oscillatorSection.showPage (pageState);
    interactionSection.showPage (pageState);
    modEnvelopeSection.showPage (pageState);
    motionSection.showPage (pageState);
}

void MainPage::footerSpectrumExpanded (bool expanded)
{
    followPageRefresh (pageState.expandSpectrum (expanded));
}

void MainPage::followPageRefresh (const vorn::page::PageRefresh& refresh)
{
    if (refresh.closeWaveTools)
        overlayHost.closeWaveTools();
    showPageInViews();
    if (refresh.layout)
        place();
    if (refresh.oscillatorView)
        oscillatorSection.lowerView().repaint();
    if (refresh.motionView)
        motionSection.view().repaint();
    if (refresh.envelopeView)
        modEnvelopeSection.view().repaint();
    if (refresh.background)
        canvas.repaint();
}
