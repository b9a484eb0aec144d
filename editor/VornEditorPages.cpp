// The editor's timer, its overlays and the oscillator pages.
#include "editor/VornEditor.h"

#include "editor/CanvasScale.h"
#include "editor/ParameterWidgetStyle.h"
#include "engine/VornProcessor.h"
#include "updates/UpdateManager.h"

#include <cmath>

namespace
{
// Posts a call to the editor on the message thread; nothing when the editor is gone by then.
void postToEditor (VornEditor& editor, std::function<void (VornEditor&)> call)
{
    juce::Component::SafePointer<juce::Component> safe (&editor);
    juce::MessageManager::callAsync ([safe, call = std::move (call)]
    {
        if (auto* e = getEditorFromSafePointer (safe))
            call (*e);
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
} // namespace

void VornEditor::timerCallback()
{
    // 1. Update badge.
    if (updateManager != nullptr)
        settingsButton.setButtonText (updateManager->getStatus().state == vorn::updates::UpdateState::updateAvailable
                                          ? "Update!" : "Settings");

    // 2, 3.
    refreshRoutingButtons();
    refreshRouteRows();
    refreshOscillatorSelector();
    if (auto& voiceMode = choices[75])
        voiceMode->changeItemText (1, vorn::page::polyphonyItemText (processor.maxPolyphony.load()));

    // 4. The window follows an interface size chosen elsewhere.
    const int scale = processor.uiScale.load();
    const auto current = vorn::page::computeCanvasScale (getWidth(), getHeight());
    if (getWidth() > 0 && getHeight() > 0 && scale != (int) std::lround (current.scale * 100.0f))
    {
        const auto size = vorn::page::windowSizeForScale (scale);
        setSize (size.x, size.y);
    }

    // 5, 6. MIDI-learn notice, announced once.
    const int learning = processor.midiLearnArmed.load();
    const int learned = processor.lastLearnedParameter.exchange (-1);
    if (learned >= 0 && learned < vorn::parameterCount)
    {
        const int key = processor.midiCcMap[(size_t) learned].load();
        if (key >= 0)
            statusMessage.setText ("MIDI CC " + juce::String (key % 128) + " / ch " + juce::String (key / 128) + " learned.",
                                   juce::dontSendNotification);
    }

    // 7. Once a second: user presets and favorites.
    if (++timerTicks >= 24)
    {
        timerTicks = 0;
        const bool changed = userPresets.rescan();
        if (changed)
            rebuildCategoryMenu();
        if (favorites.reload() || changed)
            rebuildPresetList();
    }

    // 8, 9. A stale cable selection is dropped; the knob under the mouse lights its cables.
    dropStaleCableSelection();
    updateHoveredTarget();

    // 10, 16. Clocked rates are not editable.
    auto enableWhileFree = [this] (int knob, int clock)
    {
        if (auto& c = controls[(size_t) knob])
            c->setEnabled (processor.rawParameters[(size_t) clock]->load() < 0.5f);
    };
    enableWhileFree (310, 311);
    enableWhileFree (318, 317);
    enableWhileFree (30, 46);
    enableWhileFree (44, 47);
    enableWhileFree (45, 48);

    // 11.
    for (juce::Component* c : { (juce::Component*) &waveA, (juce::Component*) &waveB, (juce::Component*) &lfoDraw,
                                (juce::Component*) &ampEnvelopeView, (juce::Component*) &modEnvelopeView })
        c->repaint();

    // 12, 13. Loads and identity changes that the editor did not make.
    if (processor.loadRevision.load() != processor.compareLoadRevision)
    {
        updatePresetTitle();
        edited = false;
        rememberPresetBaseline();
        resetCompare();
        refreshPatchHeader();
        rebuildPresetList();
    }
    else if (baselineIdentity != getPresetIdentity())
    {
        updatePresetTitle();
        edited = false;
        rememberPresetBaseline();
        refreshPatchHeader();
        rebuildPresetList();
    }

    // 14, 15. Edit detection and the MIDI and modulation marks.
    bool changed = processor.stateRevision.load() != baselineRevision;
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const float value = processor.rawParameters[(size_t) i]->load();
        const float base = baselineValues[(size_t) i];
        changed = changed || ! (value == base);
        const bool mapped = processor.midiCcMap[(size_t) i].load() >= 0;
        if (auto& c = controls[(size_t) i])
        {
            auto& dial = c->dial;
            const float offset = processor.modulationDisplay[(size_t) i].load();
            if (dial.midiMapped != mapped || dial.midiLearning != (learning == i) || dial.modulationOffset != offset)
            {
                dial.midiMapped = mapped;
                dial.midiLearning = learning == i;
                dial.modulationOffset = offset;
                dial.repaint();
            }
        }
        else if (auto& b = choices[(size_t) i])
        {
            if (b->midiMapped != mapped || b->midiLearning != (learning == i))
            {
                b->midiMapped = mapped;
                b->midiLearning = learning == i;
                b->repaint();
            }
        }
    }
    if (changed)
    {
        edited = true;
        rememberPresetBaseline();
        refreshPatchHeader();
    }

    // 17.
    undoButtonA.setEnabled (waveA.canUndo());
    undoButtonB.setEnabled (waveB.canUndo());
    undoButtonLfo.setEnabled (lfoDraw.canUndo());
}

void VornEditor::closeOverlay()
{
    modulationWorkshop.reset();
    if (drawingOverlay != nullptr)
    {
        auto& view = drawingOverlay->getView();
        canvas.addAndMakeVisible (view);
        view.toBehind (&wireOverlay); // back on the page, beneath the cables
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
    modulationWorkshop.reset();
    morphPanel.reset();
    if (drawingOverlay != nullptr)
        return;
    drawingOverlay = std::make_unique<DrawingOverlay> (view);
    drawingOverlay->onClose = [this] { postToEditor (*this, [] (VornEditor& e) { e.closeOverlay(); }); };
    showOverlay (canvas, *drawingOverlay);
}

void VornEditor::openModulationWorkshop (int source)
{
    closeOverlay();
    morphPanel.reset();
    for (juce::Component* c : { (juce::Component*) settingsOverlay.get(), (juce::Component*) reesePanel.get(),
                                (juce::Component*) savePanel.get(), (juce::Component*) routeAmountPanel.get() })
        if (c != nullptr)
            c->setVisible (false);
    modulationWorkshop.reset();
    modulationWorkshop = std::make_unique<ModulationWorkshop> (processor, source);
    modulationWorkshop->onClose = [this] { postToEditor (*this, [] (VornEditor& e) { e.closeOverlay(); }); };
    showOverlay (canvas, *modulationWorkshop);
}

void VornEditor::openMorphPanel (WaveView& view)
{
    closeOverlay();
    for (juce::Component* c : { (juce::Component*) settingsOverlay.get(), (juce::Component*) savePanel.get() })
        if (c != nullptr)
            c->setVisible (false);
    morphPanel.reset();
    morphPanel = std::make_unique<MorphPanel> (view);
    morphPanel->onClose = [this] { postToEditor (*this, [] (VornEditor& e) { e.morphPanel.reset(); }); };
    showOverlay (canvas, *morphPanel);
}

void VornEditor::toggleSettings()
{
    if (reesePanel != nullptr)
        reesePanel->setVisible (false);
    morphPanel.reset();
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
    {
        settingsOverlay->setVisible (false);
        settingsButton.setToggleState (false, juce::dontSendNotification);
        if (settingsButton.isShowing())
            settingsButton.grabKeyboardFocus();
        return;
    }
    closeOverlay();
    if (settingsOverlay == nullptr)
    {
        settingsOverlay = std::make_unique<SettingsOverlay> (processor);
        settingsOverlay->onClose = [this] { toggleSettings(); };
        settingsOverlay->onInterfaceScale = [this] (int percent)
        {
            const auto size = vorn::page::windowSizeForScale (percent);
            setSize (size.x, size.y);
        };
        canvas.addChildComponent (*settingsOverlay);
    }
    settingsOverlay->refresh();
    settingsOverlay->setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    settingsOverlay->setVisible (true);
    settingsOverlay->toFront (true);
    settingsButton.setToggleState (true, juce::dontSendNotification);
    if (settingsOverlay->isShowing())
        settingsOverlay->grabKeyboardFocus();
}

void VornEditor::showFilterFxPanel()
{
    closeOverlay();
    morphPanel.reset();
    if (settingsOverlay != nullptr)
        settingsOverlay->setVisible (false);
    reesePanel->setVisible (false);
    filterFxPanel->setVisible (true);
    filterFxPanel->toFront (true);
}

void VornEditor::showReesePanel()
{
    closeOverlay();
    morphPanel.reset();
    if (settingsOverlay != nullptr)
        settingsOverlay->setVisible (false);
    if (savePanel != nullptr)
        savePanel->setVisible (false);
    reesePanel->setVisible (true);
    reesePanel->toFront (true);
    if (reesePanel->isShowing())
        reesePanel->grabKeyboardFocus();
}

void VornEditor::refreshOscillatorSelector()
{
    int mask = 0;
    for (int k = 0; k < 4; ++k)
        if (processor.rawParameters[(size_t) (9 * (k + 2) + 87)]->load() >= 0.5f)
            mask |= 1 << k;
    if (mask == activeOscillatorMask)
        return;
    activeOscillatorMask = mask;
    oscillatorSelect.clear (juce::dontSendNotification);
    oscillatorSelect.addItem ("OSC B", 2);
    for (int k = 0; k < 4; ++k)
        if ((mask & (1 << k)) != 0)
            oscillatorSelect.addItem ("OSC " + juce::String::charToString ((juce::juce_wchar) ('C' + k)), k + 3);
    addOscillator.setEnabled (mask != 15);
    selectOscillatorPage (waveB.layerIndex);
}

void VornEditor::selectOscillatorPage (int page)
{
    int p = page;
    if (p < 1 || p > 5 || (p >= 2 && processor.rawParameters[(size_t) (9 * p + 87)]->load() < 0.5f))
        p = 1;
    if (p != waveB.layerIndex)
    {
        closeOverlay();
        morphPanel.reset();
        waveB.layerIndex = p;
    }
    oscillatorSelect.setSelectedId (p + 1, juce::dontSendNotification);
    removeOscillator.setEnabled (p > 1);
    resized();
    waveB.repaint();
    canvas.repaint();
}
