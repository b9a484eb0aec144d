// The header's A/B requests over the preset session's switches: what a switch refreshes in the
// sound-dependent controls, and the status it shows.
#include "editor/PresetSessionController.h"

#include "editor/FooterSection.h"
#include "engine/VornProcessor.h"

void PresetSessionController::switchCompare (int slot)
{
    const auto [result, change] = session.switched (slot);
    followPresetSession (change);

    if (result == vorn::CompareStore::SwitchResult::alreadyActive)
        return;

    if (result == vorn::CompareStore::SwitchResult::refused)
    {
        footerSection.post ("Could not restore comparison.");
        return;
    }

    footerSection.post (slot == 0 ? "Comparing A. Your B edits are retained." : "Comparing B. Your A edits are retained.");

    // The controls that depend on the restored sound.
    if (onSoundRestored)
        onSoundRestored();
}

void PresetSessionController::copyCompareAToB()
{
    switchCompare (0);

    // A refused restore of A leaves B playing: copying A now would make B's slot differ from what is heard.
    if (session.copyAToB())
        switchCompare (1);
}
