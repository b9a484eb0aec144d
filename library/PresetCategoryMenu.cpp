/*
 * Builds the category box and the entries and labels of user presets that go with it. Factory and
 * user categories take ids from separate ranges, and a user category's id is its position in the
 * sorted list, so it can change when presets do. restoredCategoryId therefore finds the selection
 * again by text.
 */
#include "library/PresetCategoryMenu.h"

#include "library/PresetListFilter.h"

#include <algorithm>

namespace vorn::browser
{

PresetListEntry makeUserEntry (const UserPresetInfo& preset)
{
    // The notes take the place of factory tags, so search and tag matching read one field for both
    // kinds. The category filter relies on this exact "User / " prefix.
    return { -1, preset.name, "User / " + preset.category, preset.id, preset.notes };
}

juce::StringArray userCategoryItems (const std::vector<UserPresetInfo>& presets)
{
    juce::StringArray items;

    for (const auto& preset : presets)
        items.addIfNotAlreadyThere ("User / " + preset.category);

    items.sort (true);
    return items;
}

std::vector<CategoryMenuItem> makeCategoryMenu (const std::vector<PresetListEntry>& factoryEntries,
                                                const juce::StringArray& factoryCategoryOrder,
                                                const juce::StringArray& userItems)
{
    std::vector<CategoryMenuItem> menu { { "Favorites", favoritesCategoryId },
                                         { "User presets", userPresetsCategoryId },
                                         { {}, 0 },
                                         { "All categories", allCategoriesId } };
    // The id advances only for a category that is added: if the second of three has no entries,
    // the others get 2 and 3.
    int id = 2;

    for (const auto& category : factoryCategoryOrder)
        if (std::any_of (factoryEntries.begin(), factoryEntries.end(),
                         [&category] (const PresetListEntry& e) { return e.category == category; }))
            menu.push_back ({ category, id++ });

    for (int i = 0; i < userItems.size(); ++i)
        menu.push_back ({ userItems[i], firstUserCategoryId + i });

    return menu;
}

int restoredCategoryId (int rememberedId, const juce::String& rememberedText, const juce::StringArray& userItems)
{
    // Ids below the user range do not depend on the user list. With "User / Bass" and "User /
    // Pads", Pads is 20001; adding "User / Keys" makes it 20002, and the text finds it there.
    if (rememberedId < firstUserCategoryId)
        return rememberedId;

    const int position = userItems.indexOf (rememberedText); // exact match
    return position >= 0 ? firstUserCategoryId + position : userPresetsCategoryId;
}

} // namespace vorn::browser
