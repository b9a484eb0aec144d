#pragma once

#include <JuceHeader.h>

#include "library/FavoritesStore.h"
#include "library/PresetCategoryMenu.h"
#include "library/PresetListEntry.h"
#include "library/PresetListFilter.h"
#include "library/UserPresetSubscription.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorn::browser
{

/** The preset browser without its window: the entries (the factory set, then the user presets of the
    folder the process's library service watches), the favorites, the filter and the rows it shows, and
    which entry "<", ">" and "Random" load. The playing sound's entry is the preset session's; the
    operations that need it take it. Message thread only. */
class PresetBrowserModel
{
public:
    /** Empty files select the default favorites file and user preset folder. */
    PresetBrowserModel (juce::File favoritesFile, juce::File userPresetFolder);

    const std::vector<PresetListEntry>& entries() const noexcept { return allEntries; }
    int factoryCount() const noexcept { return factoryEntries; }
    /** The entry at index, or nullptr outside the list. */
    const PresetListEntry* entry (int index) const noexcept;
    /** The index of the entry with the same favorite key (the same user preset or factory name); -1. */
    int findEntry (const juce::String& favoriteKey) const;

    /** The user presets as last taken, and the service that saves new ones. */
    UserPresetSubscription& userLibrary() noexcept { return userPresets; }

    /** Takes the library service's latest list of the folder. Nothing when it did not change; else the
        entries are rebuilt and the result is where currentEntry's preset now is (-1 when gone). */
    std::optional<int> takeUserPresets (int currentEntry);
    /** Replaces the user entries by these presets (sorted as the service sorts them); returns where
        currentEntry's preset now is (-1 when gone), and shows the rows the filter now keeps. */
    int setUserPresets (const std::vector<UserPresetInfo>& presets, int currentEntry);
    /** The whole category box for the entries now listed. */
    std::vector<CategoryMenuItem> categoryMenu() const;
    /** The category id to select after the box was rebuilt (a user category found again by its text). */
    int restoredCategory (int rememberedId, const juce::String& rememberedText) const;

    /** Reads the favorites file again when it changed; true when the keys changed (the rows follow). */
    bool reloadFavorites();
    bool isFavorite (int entryIndex) const;
    const juce::StringArray& favoriteKeys() const noexcept { return favorites.getKeys(); }
    /** Stars or unstars an entry in the shared favorites file; false when it could not be written. The
        rows stay until the filter is set again (the list renews the row the star sits on). */
    bool setFavorite (int entryIndex, bool favorite);
    /** Why the last setFavorite failed, for the status line. */
    juce::String favoriteSaveProblem() const
    {
        const auto& problem = favorites.getSaveProblem();
        return problem.isNotEmpty() ? problem : juce::String (FavoritesStore::cannotSaveMessage);
    }

    /** The filter widgets changed: the rows follow. True when this is another filter than the one set
        before (not for the first), so that the list starts again at its first row. */
    bool setFilter (const PresetFilter& newFilter);
    const PresetFilter& filter() const noexcept { return currentFilter; }
    /** The entries the filter shows, ascending. */
    const std::vector<int>& visibleRows() const noexcept { return rows; }
    /** The entry a row shows, -1 outside. */
    int entryAtRow (int row) const noexcept;
    /** The row that shows entryIndex, -1 when it is filtered out. */
    int rowOf (int entryIndex) const;
    /** Why the list is empty, or what would fill it. */
    juce::String emptyListText() const { return vorn::browser::emptyListText (currentFilter); }

    /** The entry "<" (forward false) or ">" (forward true) loads from currentEntry; -1 when no row shows. */
    int neighbourEntry (int currentEntry, bool forward) const;
    /** The entry "Random" loads: another shown row than currentEntry's when there is one; -1 for none.
        nextInt (n) gives 0 .. n - 1. */
    int randomEntry (int currentEntry, const std::function<int (int)>& nextInt) const;

private:
    void refilter();

    FavoritesStore favorites;
    UserPresetSubscription userPresets;
    std::vector<PresetListEntry> allEntries;
    int factoryEntries = 0;
    juce::StringArray userCategories;
    PresetFilter currentFilter;
    bool filterSet = false;
    std::vector<int> rows;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserModel)
};

} // namespace vorn::browser
