#pragma once

#include <JuceHeader.h>

#include "library/PresetListEntry.h"

#include <vector>

namespace vorn::browser
{

/** What the header names and which browser entry the state's identity points at (-1 for none). */
struct PresetTitle
{
    juce::String name;
    juce::String category;
    int currentEntry = -1;
};

/** The name a factory entry 66-85 had before the revision of the factory set; nullptr outside. */
const char* legacyPresetName (int entry) noexcept;

/** The title of the sound whose identity the state tree carries: a user or imported sound by its
    stored name and category; a factory entry by its entry (or its legacy name in a state saved before
    "factoryRevision"); "User patch" for an index outside the factory entries. */
PresetTitle derivePresetTitle (const juce::ValueTree& state, const std::vector<PresetListEntry>& entries,
                               int factoryEntryCount);

/** factoryIndex (0 when absent) | userPresetId | userPresetName | userPresetCategory | userPresetNotes. */
juce::String presetIdentityOf (const juce::ValueTree& state);

/** The two header lines and the title's tooltip. */
struct PatchHeaderText
{
    juce::String title;
    juce::String category;
    juce::String tooltip;
};

/** The header for a title: "  *" after the name and "  /  EDITED" after the category when edited,
    else "  /  LOCAL" for a user, imported or unknown sound and "  /  FACTORY" otherwise. The tooltip is
    a local sound's notes (cut to 4096) or the factory description of the current entry. */
PatchHeaderText makePatchHeader (const juce::String& titleName, const juce::String& titleCategory, bool edited,
                                 const juce::ValueTree& state, int currentEntry, int factoryEntryCount);

} // namespace vorn::browser
