#pragma once

#include <JuceHeader.h>

#include "engine/state/StateBlobWriter.h"
#include "library/UserPresetInfo.h"

namespace vorn::browser
{

/** The texts of the save panel's three fields. */
struct SavePanelFields
{
    juce::String name;
    juce::String category;
    juce::String notes;
};

/** The fields a new panel starts with: the title's name + " variation" (cut to 80), the live sound's
    user category or "Unsorted", and its notes. */
SavePanelFields prefillSavePanel (const juce::String& titleName, const juce::ValueTree& liveState);

/** The identity an export from the panel stamps: the trimmed texts, "Unsorted" for an empty category,
    no id. An empty name (after trimming) means: keep the sound's own identity. A name the user left as
    the panel filled it in (titleName + " variation") exports the sound under its own name, titleName:
    an export is the sound itself, not a new variation of it. */
UserPresetInfo exportIdentityOf (const SavePanelFields& fields, const juce::String& titleName = {});

/** The file the export's save dialog suggests: the exported name (else titleName) made a legal file
    name, with ".vorn", in the folder the dialog opens anyway (the working folder). */
juce::File suggestedExportFile (const UserPresetInfo& exportIdentity, const juce::String& titleName);

/** The status line after a saved variation, saying when its sound state had to leave unused data
    out to stay within 2 MiB. */
juce::String savedVariationStatus (const UserPresetInfo& saved, vorn::StateContent content = vorn::StateContent::whole);

} // namespace vorn::browser
