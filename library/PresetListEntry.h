#pragma once

#include <JuceHeader.h>

/** One row of the preset browser: a factory entry (factoryIndex 0-447) or a user preset (-1). */
struct PresetListEntry
{
    int factoryIndex = -1;
    juce::String name;
    juce::String category;
    juce::String userPresetId;   // empty for factory entries
    juce::String tagsOrNotes;    // factory tag text, or a user preset's notes
};
