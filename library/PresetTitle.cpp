/*
 * Turns the identity stored in a state tree into the title, category and tooltip of the header.
 * derivePresetTitle picks the names and the matching entry, and the fields of its result fit the
 * parameters of makePatchHeader, which adds the suffixes. The two are tied by text: the category
 * "User patch" is compared literally. presetIdentityOf joins the same stored properties into one
 * string that can be compared to notice a change of sound.
 */
#include "library/PresetTitle.h"

#include "engine/sounddata/FactoryPreset.h"
#include "library/OneLineText.h"

#include <array>

namespace vorn::browser
{

namespace
{
constexpr int firstLegacyEntry = 66;

constexpr std::array<const char*, 20> legacyNames {
    "Mutant Vowel", "Triplet Predator", "Random Teeth", "Elastic Engine", "Alien Conveyor",
    "Fractal Throat", "Voltage Swarm", "Bent Orbit", "Clockwork Maw", "Liquid Shrapnel",
    "Macro Monster", "Pressure Reactor", "Legato Predator", "Rubber Staircase", "Minor Machinery",
    "Gliding Vowels", "Clocked Teeth", "One Shot Hammer", "Free Orbit", "Envelope Bite"
};

constexpr int maxTitleNameLength = 80;
constexpr int maxTitleCategoryLength = 40;
constexpr int maxTooltipLength = 4096;

juce::String textOf (const juce::ValueTree& state, const char* name)
{
    return state.getProperty (name).toString();
}

// An absent property counts as 0, so a state without "factoryIndex" means entry 0, and one without
// "factoryRevision" counts as older than the revision.
int integerOf (const juce::ValueTree& state, const char* name)
{
    return state.hasProperty (name) ? (int) state.getProperty (name) : 0;
}
} // namespace

const char* legacyPresetName (int entry) noexcept
{
    // Entry 67 gives k = 1, "Triplet Predator"; entry 86 gives k = 20 and so nullptr.
    const int k = entry - firstLegacyEntry;
    return k >= 0 && k < (int) legacyNames.size() ? legacyNames[(size_t) k] : nullptr;
}

PresetTitle derivePresetTitle (const juce::ValueTree& state, const std::vector<PresetListEntry>& entries,
                               int factoryEntryCount)
{
    PresetTitle title;
    const auto name = textOf (state, "userPresetName");

    if (name.isNotEmpty())
    {
        // One line each: a stored line break or tab shows as a space.
        title.name = oneLineText (name.substring (0, maxTitleNameLength));
        title.category = "User / " + oneLineText (textOf (state, "userPresetCategory").substring (0, maxTitleCategoryLength));
        // User entries follow the factory ones in the list, so the search starts at
        // factoryEntryCount. Without a match currentEntry stays -1.
        const auto id = textOf (state, "userPresetId");

        // An imported patch has no id and so no entry.
        for (int i = factoryEntryCount; i < (int) entries.size() && id.isNotEmpty(); ++i)
            if (entries[(size_t) i].userPresetId == id)
            {
                title.currentEntry = i;
                break;
            }

        return title;
    }

    const int f = integerOf (state, "factoryIndex");

    // Both upper bounds are needed before indexing, as the list may be shorter than
    // factoryEntryCount.
    if (f < 0 || f >= factoryEntryCount || f >= (int) entries.size())
        return { "User patch", "User patch", -1 };

    title = { entries[(size_t) f].name, entries[(size_t) f].category, f };

    // The entry now in this place is a different sound, so currentEntry becomes -1 and
    // makePatchHeader shows no factory description for the legacy name.
    if (const auto* legacy = legacyPresetName (f); legacy != nullptr && integerOf (state, "factoryRevision") == 0)
        title = { legacy, "Legacy patch", -1 };

    return title;
}

juce::String presetIdentityOf (const juce::ValueTree& state)
{
    // Read on every editor tick: the property names are looked up once.
    static const juce::Identifier factoryIndex ("factoryIndex"), userPresetId ("userPresetId"),
        userPresetName ("userPresetName"), userPresetCategory ("userPresetCategory"), userPresetNotes ("userPresetNotes");
    return state.getProperty (factoryIndex, 0).toString() + "|" + state.getProperty (userPresetId).toString() + "|"
           + state.getProperty (userPresetName).toString() + "|" + state.getProperty (userPresetCategory).toString() + "|"
           + state.getProperty (userPresetNotes).toString();
}

PatchHeaderText makePatchHeader (const juce::String& titleName, const juce::String& titleCategory, bool edited,
                                 const juce::ValueTree& state, int currentEntry, int factoryEntryCount)
{
    const bool local = textOf (state, "userPresetName").isNotEmpty();
    PatchHeaderText header;

    // Library records start at entry 6, so entry 6 reads record 0 and entries 0-5 get no tooltip.
    if (local)
        header.tooltip = textOf (state, "userPresetNotes").substring (0, maxTooltipLength);
    else if (currentEntry >= 6 && currentEntry < factoryEntryCount)
        if (const auto& library = getFactoryLibrary(); currentEntry - 6 < (int) library.size())
            header.tooltip = library[(size_t) (currentEntry - 6)].description;

    header.title = edited ? titleName + "  *" : titleName;

    // Edited wins over the origin. An unedited legacy patch ends up as "FACTORY".
    const char* suffix = edited ? "  /  EDITED"
                                : (local || titleCategory == "User patch") ? "  /  LOCAL" : "  /  FACTORY";
    header.category = titleCategory.toUpperCase() + suffix;
    return header;
}

} // namespace vorn::browser
