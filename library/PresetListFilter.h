#pragma once

#include <JuceHeader.h>

#include "library/PresetListEntry.h"

#include <functional>
#include <vector>

namespace vorn::browser
{

// Item ids of the category box.
inline constexpr int allCategoriesId = 1;
inline constexpr int favoritesCategoryId = 10000;
inline constexpr int userPresetsCategoryId = 10001;
inline constexpr int firstUserCategoryId = 20000;

/** The text that names an entry in the favorites file: "user:" + id for a user preset, else its name. */
juce::String favoriteKeyOf (const PresetListEntry& entry);

/** What the browser's filter widgets hold. */
struct PresetFilter
{
    int categoryId = allCategoriesId;
    juce::String categoryText; // the category box's current text
    int tagId = 1;
    juce::String search;       // as typed; trimmed here
    bool favoritesToggle = false;
};

/** Whether two filters show the same entries whatever the entries are (the search compared trimmed). */
bool showSameRows (const PresetFilter& a, const PresetFilter& b);

/** The indices of the entries the filters show, ascending. */
std::vector<int> filterPresetRows (const std::vector<PresetListEntry>& entries, const juce::StringArray& favoriteKeys,
                                   const PresetFilter& filter);

/** The text over an empty list: why it is empty, or what would fill it. */
juce::String emptyListText (const PresetFilter& filter);

/** The entry "Random" loads among the shown ones: never the current entry while another is shown; the
    current entry again when it is the only one; -1 when none is shown. nextInt (n) gives 0 .. n - 1. */
int pickRandomEntry (const std::vector<int>& visibleRows, int currentEntry, const std::function<int (int)>& nextInt);

/** The status line after a load: the description on one line (each line break as two spaces), or
    "Loaded " + the name when there is none. */
juce::String loadedEntryStatus (const juce::String& description, const juce::String& name);

} // namespace vorn::browser
