// The editor's preset browser: the list and its rows with their stars, the category menu, loading an
// entry (factory or user preset), the random choice and the once-a-second look at the shared folders.
// The rules themselves are plain functions (PresetListFilter, PresetCategoryMenu, UserPresetLoading).
#include "editor/VornEditor.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/sounddata/FactoryPreset.h"
#include "library/FactoryCatalogue.h"
#include "library/FavoriteRow.h"
#include "library/PresetCategoryMenu.h"
#include "library/PresetListFilter.h"
#include "library/UserPresetLoading.h"

namespace
{
constexpr int libraryPollTicks = 24; // once a second at the timer's 24 Hz

void drawPresetRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, float fontHeight,
                        juce::Colour colour, bool bold)
{
    g.setColour (colour);
    g.setFont (makeUiFont (fontHeight, bold ? juce::Font::bold : 0));
    g.drawText (text, box, juce::Justification::centredLeft, true);
}
} // namespace

int VornEditor::getNumRows() { return (int) visibleRows.size(); }

void VornEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= (int) visibleRows.size())
        return;

    // visibleRows maps a list row to an index into presetEntries: if it holds { 4, 9 }, row 1
    // shows entry 9. Rows and entry indices must not be mixed.
    const auto& entry = presetEntries[(size_t) visibleRows[(size_t) row]];

    if (rowIsSelected)
    {
        g.setColour (paletteAccent1.withAlpha (0.1f));
        g.fillRoundedRectangle (3.0f, 1.0f, (float) width - 6.0f, (float) height - 2.0f, 5.0f);
        g.setColour (paletteAccent1);
        g.fillRoundedRectangle (3.0f, 9.0f, 3.0f, (float) height - 18.0f, 1.0f);
    }

    // Both lines start at 13 and are width - 47 wide, which leaves the last 34 pixels of the row
    // free: at width 300 the text ends at 266.
    drawPresetRowText (g, entry.name, { 13, 5, width - 47, 20 }, 12.0f, rowIsSelected ? paletteAccent1 : paletteText,
                       rowIsSelected);
    drawPresetRowText (g, entry.category.toUpperCase(), { 13, 26, width - 47, 12 }, 8.0f, paletteMutedText, false);
}

// The list hands over the row's old component and takes back the one to use, so whatever is not
// returned must be deleted here. A FavoriteRow may come back for another entry, which is why the
// star's id, state, texts and click are set again on each call.
juce::Component* VornEditor::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= (int) visibleRows.size())
    {
        delete existing;
        return nullptr;
    }

    auto* favoriteRow = dynamic_cast<FavoriteRow*> (existing);

    if (favoriteRow == nullptr)
    {
        delete existing;
        favoriteRow = new FavoriteRow();
    }

    const auto& entry = presetEntries[(size_t) visibleRows[(size_t) row]];
    const auto key = vorn::browser::favoriteKeyOf (entry);
    const bool favorite = favorites.contains (key);
    const auto tip = (favorite ? "Remove from Favorites: " : "Add to Favorites: ") + entry.name;

    auto& star = favoriteRow->star;
    star.setComponentID ("favorite-" + key);
    star.setToggleState (favorite, juce::dontSendNotification);
    star.setTooltip (tip);
    star.setTitle (tip);
    // The click works from the key and state captured at this refresh, not from the row number,
    // which may stand for another entry by then. It saves the opposite of the captured state, so
    // the row has to be refreshed before a second click can undo the first.
    star.onClick = [this, key, favorite]
    {
        if (! favorites.setFavorite (key, ! favorite))
        {
            statusMessage.setText ("Could not save favorites. Check folder access.", juce::dontSendNotification);
            return;
        }

        // Not inside the click: the rebuild renews this very row.
        juce::Component::SafePointer<juce::Component> safe (this);
        juce::MessageManager::callAsync ([safe]
        {
            if (auto* editor = getEditorFromSafePointer (safe))
                editor->rebuildPresetList();
        });
    };
    return favoriteRow;
}

void VornEditor::selectedRowsChanged (int lastRowSelected)
{
    if (rebuildingPresetList || lastRowSelected < 0 || lastRowSelected >= (int) visibleRows.size())
        return;

    loadPresetEntry (visibleRows[(size_t) lastRowSelected]);
}

void VornEditor::rebuildPresetList()
{
    vorn::browser::PresetFilter filter;
    filter.categoryId = presetCategory.getSelectedId();
    filter.categoryText = presetCategory.getText();
    filter.tagId = presetTag.getSelectedId();
    filter.search = presetSearch.getText();
    filter.favoritesToggle = favoritesOnly.getToggleState();

    visibleRows = vorn::browser::filterPresetRows (presetEntries, favorites.keys, filter);

    {
        // The list reports its own selection changes at once: none of them may load a sound.
        const juce::ScopedValueSetter<bool> rebuilding (rebuildingPresetList, true);
        presetBrowser.updateContent();
        presetBrowser.deselectAllRows();
        const auto found = std::find (visibleRows.begin(), visibleRows.end(), presetSession.title().currentEntry);

        // The current entry may be filtered out; then no row is selected, although its sound stays
        // loaded.
        if (found != visibleRows.end())
            presetBrowser.selectRow ((int) (found - visibleRows.begin()), false, true);
    }

    emptyListLabel.setText (vorn::browser::emptyListText (filter), juce::dontSendNotification);
    emptyListLabel.setVisible (visibleRows.empty());
    randomPreset.setEnabled (! visibleRows.empty());
    canvas.repaint();
}

// Replaces the user part of presetEntries and rebuilds the menu from it, keeping the chosen
// category and the session's current entry. The indices in visibleRows may be stale afterwards, so
// rebuildPresetList has to follow, as in pollPresetFolders.
void VornEditor::rebuildCategoryMenu()
{
    // User entries can change index when their list changes, so the current entry is remembered by
    // its key, taken before the entries are replaced.
    const int currentEntry = presetSession.title().currentEntry;
    const auto key = currentEntry >= 0 && currentEntry < (int) presetEntries.size()
                         ? vorn::browser::favoriteKeyOf (presetEntries[(size_t) currentEntry]) : juce::String();
    // Read before clear(), which also drops the selection.
    const int rememberedId = presetCategory.getSelectedId();
    const auto rememberedText = presetCategory.getText();

    // Factory entries stand first and stay; cutting back to their count drops just the old user
    // entries.
    presetEntries.resize ((size_t) factoryEntryCount);

    for (const auto& preset : userPresets.presets)
        presetEntries.push_back (vorn::browser::makeUserEntry (preset));

    juce::StringArray factoryOrder;
    for (const auto* category : vorn::factoryCategories)
        factoryOrder.add (category);

    const auto userItems = vorn::browser::userCategoryItems (userPresets.presets);
    const std::vector<PresetListEntry> factoryPart (presetEntries.begin(), presetEntries.begin() + factoryEntryCount);

    presetCategory.clear (juce::dontSendNotification);

    for (const auto& item : vorn::browser::makeCategoryMenu (factoryPart, factoryOrder, userItems))
    {
        if (item.id == 0)
            presetCategory.addSeparator();
        else
            presetCategory.addItem (item.text, item.id);
    }

    presetCategory.setSelectedId (vorn::browser::restoredCategoryId (rememberedId, rememberedText, userItems),
                                  juce::dontSendNotification);

    if (key.isNotEmpty())
    {
        int moved = -1;

        for (int i = 0; i < (int) presetEntries.size(); ++i)
            if (vorn::browser::favoriteKeyOf (presetEntries[(size_t) i]) == key)
            {
                moved = i;
                break;
            }

        // moved is still -1 when no entry has the key any more, as after the current user preset
        // was removed. Among equal keys the first entry wins.
        presetSession.entryMoved (moved);
    }
}

// Loads the sound first, then tells the session, then updates the status line and what depends on
// the session. A failed user load returns before soundArrived, so the session never hears of it.
void VornEditor::loadPresetEntry (int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= (int) presetEntries.size())
        return;

    const auto entry = presetEntries[(size_t) entryIndex]; // a copy: a rebuild may replace the entries
    const bool user = entry.userPresetId.isNotEmpty();

    if (! user)
    {
        processor.loadFactoryPreset (entry.factoryIndex);
    }
    else if (const auto result = vorn::browser::loadUserPresetFile (processor, userPresets.folder, entry.userPresetId);
             result != vorn::browser::UserPresetLoad::loaded)
    {
        statusMessage.setText (vorn::browser::userPresetLoadMessage (result), juce::dontSendNotification);
        // A click has already moved the selection to the entry that failed; the rebuild puts it
        // back on the session's current one.
        rebuildPresetList();
        return;
    }

    // After the load's own revision bumps, or the next tick would mark the sound edited.
    const auto change = presetSession.soundArrived (vorn::browser::SoundOrigin::loaded);

    juce::String description;

    // The first factoryInitEntryCount factory entries have no library record, so the index is
    // shifted down by that count: with 2 of them, factoryIndex 5 would read library[3]. Outside
    // the library the description stays empty.
    if (user)
        description = entry.tagsOrNotes;
    else if (const auto& library = vorn::getFactoryLibrary();
             entry.factoryIndex >= vorn::factoryInitEntryCount
             && entry.factoryIndex - vorn::factoryInitEntryCount < (int) library.size())
        description = library[(size_t) (entry.factoryIndex - vorn::factoryInitEntryCount)].description;

    statusMessage.setText (vorn::browser::loadedEntryStatus (description, presetSession.title().name),
                           juce::dontSendNotification);
    statusMessage.setTooltip (description);
    followPresetSession (change);
}

void VornEditor::loadRandomPreset()
{
    // Draws from the visible rows, so the filter limits the choice too; nextInt (n) gives 0 to n -
    // 1, and a negative result loads nothing.
    const int entry = vorn::browser::pickRandomEntry (visibleRows, presetSession.title().currentEntry,
                                       [] (int n) { return juce::Random::getSystemRandom().nextInt (n); });

    if (entry >= 0)
        loadPresetEntry (entry);
}

void VornEditor::pollPresetFolders()
{
    // A list the library service finished is taken at once; the folder itself is never read here.
    const bool presetsChanged = userPresets.takeLatestList();

    // The menu comes before the list, because it renews the entries that rebuildPresetList filters
    // below.
    if (presetsChanged)
        rebuildCategoryMenu();

    bool favoritesChanged = false;

    if (++timerTicks >= libraryPollTicks)
    {
        timerTicks = 0;
        favoritesChanged = favorites.reload(); // one stat while the file is unchanged
    }

    if (presetsChanged || favoritesChanged)
        rebuildPresetList();
}
