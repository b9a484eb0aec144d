// The editor's A/B buttons over the processor's comparison store (CompareStore): what a switch
// refreshes in the title, header, list and sound-dependent controls, and the status it shows.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"

void VornEditor::resetCompare()
{
    processor.compareStore.reset();
    updateCompareButtons();
}

void VornEditor::storeCompareSlot()
{
    processor.compareStore.storeActiveSlot (edited);
}

void VornEditor::updateCompareButtons()
{
    compareA.setToggleState (processor.compareStore.activeSlot() == 0, juce::dontSendNotification);
    compareB.setToggleState (processor.compareStore.activeSlot() == 1, juce::dontSendNotification);
}

void VornEditor::switchCompare (int slot)
{
    // A sound arrived that the store has not seen (a host restore): the store starts from it.
    if (processor.compareStore.isStale())
    {
        updatePresetTitle();
        edited = false;
        rememberPresetBaseline();
        resetCompare();
    }

    const auto result = processor.compareStore.switchToSlot (slot, edited);

    if (result == vorn::CompareStore::SwitchResult::alreadyActive)
        return;

    if (result == vorn::CompareStore::SwitchResult::refused)
    {
        statusMessage.setText ("Could not restore comparison.", juce::dontSendNotification);
        return;
    }

    updatePresetTitle();
    edited = processor.compareStore.isEdited (slot);
    rememberPresetBaseline();
    refreshPatchHeader();
    rebuildPresetList();
    updateCompareButtons();
    statusMessage.setText (slot == 0 ? "Comparing A. Your B edits are retained." : "Comparing B. Your A edits are retained.",
                           juce::dontSendNotification);

    // The controls that depend on the restored sound.
    refreshRateKnobs();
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
    if (processor.compareStore.activeSlot() != 0)
        return;

    storeCompareSlot();
    processor.compareStore.copyAToB();
    switchCompare (1);
}
