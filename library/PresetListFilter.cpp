/*
 * Decides which preset entries are shown for a given filter, and picks texts and random entries to
 * match. filterPresetRows tests each entry against favorites, category, tag and search, and keeps
 * its index only if it passes all of them. Results are indices into the list passed in, so they
 * hold only while that list is unchanged. The functions keep no state between calls.
 */
#include "library/PresetListFilter.h"

#include "library/FavoriteKeys.h"
#include "library/PresetTags.h"

#include <algorithm>

namespace vorn::browser
{

juce::String favoriteKeyOf (const PresetListEntry& entry)
{
    // The id keeps two user presets with the same name apart; a factory entry has no id and is
    // known by name.
    return entry.userPresetId.isNotEmpty() ? "user:" + entry.userPresetId : entry.name;
}

namespace
{
bool favoritesOnlyFor (const PresetFilter& filter)
{
    return filter.favoritesToggle || filter.categoryId == favoritesCategoryId;
}

bool isFactoryCategory (int categoryId) noexcept
{
    // Factory categories lie strictly between the two ids: makeCategoryMenu numbers them from 2,
    // and 10000 is already "Favorites".
    return categoryId > allCategoriesId && categoryId < favoritesCategoryId;
}

// A factory category also holds the user presets saved under its name, in any case: a user's
// "Leads" (listed as "User / Leads") is found among the leads. Any other category is its exact text.
bool isInCategory (const PresetListEntry& e, const PresetFilter& filter, const juce::String& categoryText)
{
    if (e.category == categoryText)
        return true;
    if (! isFactoryCategory (filter.categoryId) || e.userPresetId.isEmpty())
        return false;

    // For the factory category "Leads", a user preset in "User / leads" is cut to "leads" and
    // matches without regard to case.
    const juce::String userPrefix ("User / ");
    return e.category.startsWith (userPrefix)
           && e.category.substring (userPrefix.length()).trim().equalsIgnoreCase (categoryText.trim());
}
} // namespace

bool showSameRows (const PresetFilter& a, const PresetFilter& b)
{
    // The text is compared as well as the id, because a user category's id can pass to another
    // category when the list changes.
    return a.categoryId == b.categoryId && a.categoryText == b.categoryText && a.tagId == b.tagId
           && a.search.trim() == b.search.trim() && a.favoritesToggle == b.favoritesToggle;
}

std::vector<int> filterPresetRows (const std::vector<PresetListEntry>& entries, const juce::StringArray& favoriteKeys,
                                   const PresetFilter& filter)
{
    const auto search = filter.search.trim();
    const bool favoritesOnly = favoritesOnlyFor (filter);
    // These three ids do not select by category text. Their box text, such as "Favorites", is
    // dropped here because comparing it with entry categories would hide the entries.
    const bool anyCategory = filter.categoryId == allCategoriesId || filter.categoryId == favoritesCategoryId
                             || filter.categoryId == userPresetsCategoryId;
    const auto categoryText = anyCategory ? juce::String() : filter.categoryText;

    // Looked up by binary search: a favorites file may hold hundreds of thousands of keys.
    const juce::StringArray* sortedKeys = &favoriteKeys;
    juce::StringArray sortedCopy;

    // The keys are copied and sorted only if the favorites test will run and they are out of
    // order. The sort is case-sensitive to agree with the order that is_sorted checks.
    if (favoritesOnly && ! std::is_sorted (favoriteKeys.begin(), favoriteKeys.end()))
    {
        sortedCopy = favoriteKeys;
        sortedCopy.sort (false);
        sortedKeys = &sortedCopy;
    }

    std::vector<int> rows;

    // Walking the entries in order makes the resulting rows ascending.
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const auto& e = entries[(size_t) i];

        if (favoritesOnly && ! favorites::sortedKeysContain (*sortedKeys, favoriteKeyOf (e)))
            continue;
        if (filter.categoryId == userPresetsCategoryId && e.userPresetId.isEmpty())
            continue;
        if (categoryText.isNotEmpty() && ! isInCategory (e, filter, categoryText))
            continue;
        if (! presetMatchesTag (e.category, e.name, e.tagsOrNotes, filter.tagId))
            continue;
        // One hit in name, category, or tags or notes is enough, and case is ignored.
        if (search.isNotEmpty() && ! e.name.containsIgnoreCase (search) && ! e.category.containsIgnoreCase (search)
            && ! e.tagsOrNotes.containsIgnoreCase (search))
            continue;

        rows.push_back (i);
    }

    return rows;
}

juce::String emptyListText (const PresetFilter& filter)
{
    const bool noSearch = filter.search.trim().isEmpty();

    // With search text present, the search may be what emptied the list, so the general message is
    // used instead.
    if (favoritesOnlyFor (filter) && noSearch)
        return "Star presets to add favorites";
    if (filter.categoryId == userPresetsCategoryId && noSearch)
        return "Use Save patch to add your own sounds";
    return "No matching presets";
}

int pickRandomEntry (const std::vector<int>& visibleRows, int currentEntry, const std::function<int (int)>& nextInt)
{
    std::vector<int> candidates;

    for (int entry : visibleRows)
        if (entry != currentEntry)
            candidates.push_back (entry);

    // No candidate means either no rows at all or just the current entry, which is then loaded
    // again.
    if (candidates.empty())
        return visibleRows.size() == 1 ? visibleRows.front() : -1;

    const int k = nextInt ((int) candidates.size());
    // The limit keeps the index valid even if nextInt returns a number out of range. With rows 4,
    // 7, 9 and 7 current, the candidates are 4 and 9, and k = 1 gives 9.
    return candidates[(size_t) juce::jlimit (0, (int) candidates.size() - 1, k)];
}

juce::String loadedEntryStatus (const juce::String& description, const juce::String& name)
{
    if (description.isEmpty())
        return "Loaded " + name;

    // "\r\n" has to go first; otherwise its two characters would be replaced separately and give
    // four spaces instead of two.
    return description.replace ("\r\n", "  ").replace ("\r", "  ").replace ("\n", "  ");
}

} // namespace vorn::browser
