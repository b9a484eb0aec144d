#pragma once

#include <JuceHeader.h>

#include "library/PresetListEntry.h"
#include "library/UserPresetInfo.h"

#include <vector>

namespace vorn::browser
{

/** One item of the category box; id 0 is a separator. */
struct CategoryMenuItem
{
    juce::String text;
    int id = 0;
};

/** The browser entry of a user preset. */
PresetListEntry makeUserEntry (const UserPresetInfo& preset);

/** "User / " + category of each user preset, once each (case-sensitive), sorted ignoring case. */
juce::StringArray userCategoryItems (const std::vector<UserPresetInfo>& presets);

/** The whole category box: "Favorites", "User presets", a separator, "All categories", the factory
    categories of the given order that some factory entry has (exact text) from id 2, then the user
    category items from id 20000. */
std::vector<CategoryMenuItem> makeCategoryMenu (const std::vector<PresetListEntry>& factoryEntries,
                                                const juce::StringArray& factoryCategoryOrder,
                                                const juce::StringArray& userItems);

/** The id to select after the menu was rebuilt: the remembered one, except that a user category is
    found again by its text among the new user items, or falls back to "User presets". */
int restoredCategoryId (int rememberedId, const juce::String& rememberedText, const juce::StringArray& userItems);

} // namespace vorn::browser
