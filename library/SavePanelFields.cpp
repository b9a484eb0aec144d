/*
 * Turns a sound's title and stored preset texts into the save panel's starting fields, and the
 * edited fields back into an export identity, a suggested file and a status line. One helper
 * builds the prefilled name, so the export can recognise an untouched name by building it again
 * and comparing.
 */
#include "library/SavePanelFields.h"

#include "library/OneLineText.h"

namespace vorn::browser
{

namespace
{
juce::String prefilledName (const juce::String& titleName)
{
    // A title of 75 characters plus the 10 of " variation" makes 85, so the last five are lost.
    return (titleName + " variation").substring (0, 80);
}
} // namespace

SavePanelFields prefillSavePanel (const juce::String& titleName, const juce::ValueTree& liveState)
{
    SavePanelFields fields;
    fields.name = prefilledName (titleName);
    fields.category = oneLineText (liveState.getProperty ("userPresetCategory").toString());

    if (fields.category.isEmpty())
        fields.category = "Unsorted";

    fields.notes = liveState.getProperty ("userPresetNotes").toString();
    return fields;
}

UserPresetInfo exportIdentityOf (const SavePanelFields& fields, const juce::String& titleName)
{
    UserPresetInfo identity;
    identity.name = fields.name.trim();

    // Both sides are trimmed since the cut at 80 can leave a space at the end, as with a
    // 79-character title. A blank title is excluded: its "variation" would otherwise turn into an
    // empty name.
    if (titleName.trim().isNotEmpty() && identity.name == prefilledName (titleName).trim())
        identity.name = titleName.trim().substring (0, 80);
    identity.category = fields.category.trim();
    identity.notes = fields.notes.trim();

    if (identity.category.isEmpty())
        identity.category = "Unsorted";

    return identity;
}

juce::File suggestedExportFile (const UserPresetInfo& exportIdentity, const juce::String& titleName)
{
    auto name = juce::File::createLegalFileName (exportIdentity.name.isNotEmpty() ? exportIdentity.name : titleName);

    // "Bent / asymmetric" loses its slash: one space where the removed characters leave two.
    while (name.contains ("  "))
        name = name.replace ("  ", " ");
    // Nor a hidden file.
    name = name.trim().trimCharactersAtStart (".").trim();

    // Without this a name of dots alone would give the hidden file ".vorn".
    if (name.isEmpty())
        name = "Tindrel patch";

    return juce::File::getCurrentWorkingDirectory().getChildFile (name + ".vorn");
}

juce::String savedVariationStatus (const UserPresetInfo& saved, vorn::StateContent content)
{
    // The preset stamps its own name, category and notes: only unused data can be missing.
    if (content != vorn::StateContent::whole)
        return "Saved " + saved.name + " to User presets without unused data (2 MiB limit). Original retained.";
    return "Saved " + saved.name + " to User presets. Original retained.";
}

} // namespace vorn::browser
