/*
 * Keeps one list of presets, factory entries first and user presets after them, and derives from
 * it the rows the browser shows. Rows hold indices into that list, so changes to entries,
 * favorites or filter pass through refilter to bring them up to date. Because user entries can
 * move when their list is renewed, a preset is followed across a rebuild by its favorite key
 * rather than its index. Stepping and random choice work on the shown rows and answer with entry
 * indices.
 */
#include "library/PresetBrowserModel.h"

#include "engine/sounddata/FactoryPreset.h"
#include "library/FactoryCatalogue.h"
#include "library/PresetNeighbour.h"

namespace vorn::browser
{
namespace
{
const char* const initEntryNames[] = { "Init sine", "Bent / asymmetric", "Sync / fold", "Phase modulation", "FM / ring",
                                       "Moving sculpture" };

// The six initial sounds, then the factory library in order.
std::vector<PresetListEntry> makeFactoryEntries()
{
    std::vector<PresetListEntry> entries;

    for (int i = 0; i < vorn::factoryInitEntryCount; ++i)
    {
        const auto& row = vorn::factoryPresetTags[(size_t) i];
        entries.push_back ({ i, initEntryNames[i], row.category, {}, row.tags });
    }

    const auto& library = vorn::getFactoryLibrary();

    for (size_t k = 0; k < library.size(); ++k)
    {
        // Library sounds are numbered after the six initial ones, so library[0] is entry 6. An
        // index at or past factoryEntryCount has no row in the tag table and gets empty tag text.
        const int index = (int) k + vorn::factoryInitEntryCount;
        const auto* tags = index < vorn::factoryEntryCount ? vorn::factoryPresetTags[(size_t) index].tags : "";
        entries.push_back ({ index, library[k].name, library[k].category, {}, tags });
    }

    return entries;
}
} // namespace

// Members are initialised in their declared order, so allEntries is filled before its size is
// taken as factoryEntries. At that moment it holds the factory part alone.
PresetBrowserModel::PresetBrowserModel (juce::File favoritesFile, juce::File userPresetFolder)
    : favorites (std::move (favoritesFile)),
      userPresets (std::move (userPresetFolder)),
      allEntries (makeFactoryEntries()),
      factoryEntries ((int) allEntries.size())
{
    // The subscription may hold the list an earlier editor left with the service.
    setUserPresets (userPresets.getPresets(), -1);
}

const PresetListEntry* PresetBrowserModel::entry (int index) const noexcept
{
    return index >= 0 && index < (int) allEntries.size() ? &allEntries[(size_t) index] : nullptr;
}

int PresetBrowserModel::findEntry (const juce::String& favoriteKey) const
{
    // The first match wins, so a factory entry comes before a user entry with the same key.
    for (int i = 0; i < (int) allEntries.size(); ++i)
        if (favoriteKeyOf (allEntries[(size_t) i]) == favoriteKey)
            return i;

    return -1;
}

std::optional<int> PresetBrowserModel::takeUserPresets (int currentEntry)
{
    if (! userPresets.takeLatestList())
        return std::nullopt;

    return setUserPresets (userPresets.getPresets(), currentEntry);
}

int PresetBrowserModel::setUserPresets (const std::vector<UserPresetInfo>& presets, int currentEntry)
{
    const auto* current = entry (currentEntry);
    // The key is a copy taken before the resize: current points into allEntries, and the rebuild
    // can destroy or move what it points to.
    const auto key = current != nullptr ? favoriteKeyOf (*current) : juce::String();

    // Factory indices survive a rebuild because only the tail is replaced. With 448 factory
    // entries, a user preset at 450 is found at 449 once the one before it is gone.
    allEntries.resize ((size_t) factoryEntries);

    for (const auto& preset : presets)
        allEntries.push_back (makeUserEntry (preset));

    // Categories and rows describe the old list until these steps run; an old row could name
    // another preset or lie past the end.
    userCategories = userCategoryItems (presets);
    refilter();
    // An empty key means there was no current entry, so no search is made that might match an
    // entry with an empty name.
    return key.isNotEmpty() ? findEntry (key) : -1;
}

std::vector<CategoryMenuItem> PresetBrowserModel::categoryMenu() const
{
    juce::StringArray factoryOrder;

    for (const auto* category : vorn::factoryCategories)
        factoryOrder.add (category);

    // Only factory entries are passed on, since user categories come from the separately kept
    // list.
    const std::vector<PresetListEntry> factoryPart (allEntries.begin(), allEntries.begin() + factoryEntries);
    return makeCategoryMenu (factoryPart, factoryOrder, userCategories);
}

int PresetBrowserModel::restoredCategory (int rememberedId, const juce::String& rememberedText) const
{
    return restoredCategoryId (rememberedId, rememberedText, userCategories);
}

bool PresetBrowserModel::reloadFavorites()
{
    if (! favorites.reload())
        return false;

    refilter();
    return true;
}

bool PresetBrowserModel::isFavorite (int entryIndex) const
{
    const auto* e = entry (entryIndex);
    return e != nullptr && favorites.contains (favoriteKeyOf (*e));
}

bool PresetBrowserModel::setFavorite (int entryIndex, bool favorite)
{
    const auto* e = entry (entryIndex);

    return e != nullptr && favorites.setFavorite (favoriteKeyOf (*e), favorite);
}

bool PresetBrowserModel::setFilter (const PresetFilter& newFilter)
{
    // Compared before currentFilter is overwritten. The rows are rebuilt even for an equal filter,
    // which is how a star set since the last call takes effect.
    const bool another = filterSet && ! showSameRows (currentFilter, newFilter);
    filterSet = true;
    currentFilter = newFilter;
    refilter();
    return another;
}

int PresetBrowserModel::entryAtRow (int row) const noexcept
{
    return row >= 0 && row < (int) rows.size() ? rows[(size_t) row] : -1;
}

int PresetBrowserModel::rowOf (int entryIndex) const
{
    const auto found = std::find (rows.begin(), rows.end(), entryIndex);
    return found != rows.end() ? (int) (found - rows.begin()) : -1;
}

int PresetBrowserModel::neighbourEntry (int currentEntry, bool forward) const
{
    // Goes from entry to row, to the next row, and back to an entry. With rows 2, 5, 9, ">" from 9
    // wraps to 2, and "<" from a hidden entry gives 9. With no rows, -1 passes through.
    return entryAtRow (neighbourPresetRow (rowOf (currentEntry), (int) rows.size(), forward));
}

int PresetBrowserModel::randomEntry (int currentEntry, const std::function<int (int)>& nextInt) const
{
    return pickRandomEntry (rows, currentEntry, nextInt);
}

void PresetBrowserModel::refilter()
{
    rows = filterPresetRows (allEntries, favorites.getKeys(), currentFilter);
}

} // namespace vorn::browser
