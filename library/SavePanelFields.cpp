#include "library/SavePanelFields.h"

#include "library/OneLineText.h"

namespace vorn::browser
{

SavePanelFields prefillSavePanel (const juce::String& titleName, const juce::ValueTree& liveState)
{
    SavePanelFields fields;
    fields.name = (titleName + " variation").substring (0, 80);
    fields.category = oneLineText (liveState.getProperty ("userPresetCategory").toString());

    if (fields.category.isEmpty())
        fields.category = "Unsorted";

    fields.notes = liveState.getProperty ("userPresetNotes").toString();
    return fields;
}

UserPresetInfo exportIdentityOf (const SavePanelFields& fields)
{
    UserPresetInfo identity;
    identity.name = fields.name.trim();
    identity.category = fields.category.trim();
    identity.notes = fields.notes.trim();

    if (identity.category.isEmpty())
        identity.category = "Unsorted";

    return identity;
}

juce::String savedVariationStatus (const UserPresetInfo& saved, vorn::StateContent content)
{
    // The preset stamps its own name, category and notes: only unused data can be missing.
    if (content != vorn::StateContent::whole)
        return "Saved " + saved.name + " to User presets without unused data (2 MiB limit). Original retained.";
    return "Saved " + saved.name + " to User presets. Original retained.";
}

} // namespace vorn::browser
