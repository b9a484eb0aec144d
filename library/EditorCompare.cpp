// The editor's A/B buttons over the processor's comparison store (CompareStore): what a switch
// refreshes in the title, header, list and sound-dependent controls, and the status it shows.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"
#include "library/CompareStore.h"

void VornEditor::resetCompare()
{
    vorn::compare::resetStore (processor);
    updateCompareButtons();
}

void VornEditor::storeCompareSlot()
{
    vorn::compare::storeActiveSlot (processor, edited);
}

void VornEditor::updateCompareButtons()
{
    compareA.setToggleState (processor.compareSlot == 0, juce::dontSendNotification);
    compareB.setToggleState (processor.compareSlot == 1, juce::dontSendNotification);
}

void VornEditor::switchCompare (int slot)
{
    // A sound arrived that the store has not seen (a host restore): the store starts from it.
    if (vorn::compare::isStale (processor))
    {
        updatePresetTitle();
        edited = false;
        rememberPresetBaseline();
        resetCompare();
    }

    const auto result = vorn::compare::switchToSlot (processor, slot, edited);

    if (result == vorn::compare::SwitchResult::alreadyActive)
        return;

    if (result == vorn::compare::SwitchResult::refused)
    {
        statusMessage.setText ("Could not restore comparison.", juce::dontSendNotification);
        return;
    }

    updatePresetTitle();
    edited = processor.compareEdited[(size_t) juce::jlimit (0, 1, slot)];
    rememberPresetBaseline();
    refreshPatchHeader();
    rebuildPresetList();
    updateCompareButtons();
    statusMessage.setText (slot == 0 ? "Comparing A. Your B edits are retained." : "Comparing B. Your A edits are retained.",
                           juce::dontSendNotification);

    // The controls that depend on the restored sound.
    auto enableWhileFree = [this] (int knob, int clock)
    {
        if (auto& control = controls[(size_t) knob])
            control->setEnabled (processor.rawParameters[(size_t) clock]->load() < 0.5f);
    };
    enableWhileFree (vorn::param::modFxRate, vorn::param::modFxClock);
    enableWhileFree (vorn::param::delayTime, vorn::param::delayClock);
    waveA.repaint();
    waveB.repaint();
    lfoDraw.repaint();
    refreshOscillatorSelector();
    refreshRouteRows();
    refreshRoutingButtons();
}

void VornEditor::copyCompareAToB()
{
    switchCompare (0);

    // A refused restore of A leaves B playing: copying A now would make B's slot differ from what is heard.
    if (processor.compareSlot != 0)
        return;

    storeCompareSlot();
    processor.compareStates[1] = processor.compareStates[0];
    processor.compareEdited[1] = processor.compareEdited[0];
    switchCompare (1);
}
