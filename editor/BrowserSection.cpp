// The preset browser's widgets and list; its rules are the model's (PresetBrowserModel).
#include "editor/BrowserSection.h"

#include "library/FavoriteRow.h"
#include "library/PresetTags.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"

namespace
{
// The poll count is in ticks, so another editor tick rate would change the one-second interval.
constexpr int libraryPollTicks = 24; // once a second at the editor's 24 Hz tick

// Text too long for its box is cut with an ellipsis, not wrapped.
void drawBrowserText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, float fontHeight,
                      juce::Colour colour, bool bold)
{
    g.setColour (colour);
    g.setFont (makeUiFont (fontHeight, bold ? juce::Font::bold : 0));
    g.drawText (text, box, juce::Justification::centredLeft, true);
}
} // namespace

// The boxes get their starting values without notifications, so no handler runs here and the list
// has not yet been through refreshList() when construction ends.
BrowserSection::BrowserSection (Listener& listenerToUse, const juce::File& favoritesFile, const juce::File& userPresetFolder)
    : listener (listenerToUse),
      browser (favoritesFile, userPresetFolder)
{
    // The section's bare area lets clicks through to what lies behind it, while its child widgets
    // still take theirs.
    setInterceptsMouseClicks (false, true);

    // Adding order is z-order.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &search, &category, &listBox, &emptyLabel, &tag,
                                                                        &favoritesOnly, &random })
        addAndMakeVisible (c);

    category.setComponentID ("presetCategory");
    category.onChange = [this] { refreshList(); };

    search.setComponentID ("presetSearch");
    search.setTextToShowWhenEmpty ("Search presets...", paletteMutedText);
    search.setFont (makeUiFont (13.0f, 0));
    search.onTextChange = [this] { refreshList(); };
    // Return loads the first shown row without a click in the list.
    search.onReturnKey = [this] { loadEntry (browser.entryAtRow (0)); };
    // The change is announced, so onTextChange rebuilds the list for the empty search.
    search.onEscapeKey = [this] { search.setText ({}, juce::sendNotification); };

    tag.setComponentID ("presetTag");
    // Ids count up from 1 because a ComboBox keeps 0 for "nothing selected"; the first tag name
    // therefore has id 1.
    tag.addItemList (vorn::getPresetTagNames(), 1);
    tag.setSelectedId (1, juce::dontSendNotification);
    tag.setTooltip ("Filter by sound type, combined with category, search and Favorites.");
    tag.onChange = [this] { refreshList(); };

    favoritesOnly.setComponentID ("favoritesOnly");
    favoritesOnly.setClickingTogglesState (true);
    favoritesOnly.setTooltip ("Show starred presets within the current filters.");
    favoritesOnly.onClick = [this] { refreshList(); };
    random.setComponentID ("randomPreset");
    random.setTooltip ("Load a random matching preset; avoids repeating the current sound when possible.");
    random.onClick = [this] { loadRandom(); };

    listBox.setComponentID ("presetBrowser");
    listBox.setRowHeight (45);
    listBox.setOutlineThickness (0);
    listBox.setMultipleSelectionEnabled (false);

    emptyLabel.setComponentID ("emptyPresetList");
    emptyLabel.setText ("No matching presets", juce::dontSendNotification);
    emptyLabel.setFont (makeUiFont (12.0f, 0));
    emptyLabel.setColour (juce::Label::textColourId, paletteMutedText);
    emptyLabel.setJustificationType (juce::Justification::centred);

    rebuildCategoryMenu();
    category.setSelectedId (vorn::browser::allCategoriesId, juce::dontSendNotification);
    // The model is attached last because the list may ask for rows and row components as soon as
    // it has one.
    listBox.setModel (this);
}

BrowserSection::~BrowserSection()
{
    // The list calls this object through its model pointer, so the pointer is taken away before
    // the members go.
    listBox.setModel (nullptr);
}

// Shown rows come before the total: 12 matches among 340 entries read "12 / 340 PRESETS".
void BrowserSection::paint (juce::Graphics& g)
{
    drawBrowserText (g, juce::String ((int) browser.visibleRows().size()) + " / " + juce::String ((int) browser.entries().size())
                            + " PRESETS", countArea, 9.0f, paletteMutedText, true);
}

void BrowserSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    const auto& area = layout[W::browserSection];
    setBounds (area.bounds);
    setVisible (area.visible);

    // The layout gives canvas coordinates, but children are placed relative to the section. With
    // the section at (20, 100), a widget laid out at (30, 140) goes to (10, 40).
    const auto origin = area.bounds.getPosition();
    auto put = [origin] (juce::Component& c, const vorn::page::Placement& p)
    {
        c.setBounds (p.bounds - origin);
        c.setVisible (p.visible);
    };

    put (category, layout[W::presetCategory]);
    put (search, layout[W::presetSearch]);
    put (tag, layout[W::presetTag]);
    put (favoritesOnly, layout[W::favoritesOnly]);
    put (random, layout[W::randomPreset]);
    put (listBox, layout[W::presetBrowser]);
    emptyLabel.setBounds (layout[W::emptyListLabel].bounds - origin); // shown by the list rebuild
    countArea = layout[W::presetCount].bounds - origin;
}

// Reads every filter widget anew, lets the model work out the rows, then brings the list box, the
// empty label, Random and the count into line. Handlers can therefore call it without saying what
// changed.
void BrowserSection::refreshList()
{
    vorn::browser::PresetFilter filter;
    filter.categoryId = category.getSelectedId();
    filter.categoryText = category.getText();
    filter.tagId = tag.getSelectedId();
    filter.search = search.getText();
    filter.favoritesToggle = favoritesOnly.getToggleState();
    // Another filter shows its first row; the same filter over changed entries stays where it was.
    const bool anotherFilter = browser.setFilter (filter);

    {
        // The guard covers just this block; the setter restores the flag on leaving it, so later
        // selections by the user load again.
        const juce::ScopedValueSetter<bool> rebuilding (rebuildingList, true);
        // The list must know the new row count before a row is selected, as it checks row numbers
        // against that count.
        listBox.updateContent();
        listBox.deselectAllRows();
        if (anotherFilter)
            listBox.setVerticalPosition (0.0);

        // The second argument means "do not scroll". With another filter the list stays at the top
        // even if the playing row lies further down; otherwise it scrolls to that row.
        if (const int row = browser.rowOf (listener.browserPlayingEntry()); row >= 0)
            listBox.selectRow (row, anotherFilter, true);
    }

    const bool empty = browser.visibleRows().empty();
    emptyLabel.setText (browser.emptyListText(), juce::dontSendNotification);
    emptyLabel.setVisible (empty);
    random.setEnabled (! empty);
    // The count is drawn by paint(), so it needs a repaint to follow the rows.
    repaint();
}

void BrowserSection::poll()
{
    // A list the library service finished is taken at once; the folder itself is never read here.
    bool changed = false;

    // The index handed in belongs to the old entries and the result to the new ones. The listener
    // has to be told, or its index would point at another preset after the list changed.
    if (const auto moved = browser.takeUserPresets (listener.browserPlayingEntry()))
    {
        rebuildCategoryMenu();
        listener.browserPlayingEntryMoved (*moved);
        changed = true;
    }

    // The count rises before the comparison, so the favorites are looked at on the 24th tick after
    // a restart.
    if (++pollTicks >= libraryPollTicks)
    {
        pollTicks = 0;
        // reloadFavorites() stands on the left of || so that it runs even when a new user list has
        // already set changed.
        changed = browser.reloadFavorites() || changed; // one stat while the file is unchanged
    }

    if (changed)
        refreshList();
}

// Does the same exchange as poll() but leaves the list box alone; refreshList() or
// showUserPresets() must follow to show the new entries.
void BrowserSection::takeUserPresets()
{
    if (const auto moved = browser.takeUserPresets (listener.browserPlayingEntry()))
    {
        rebuildCategoryMenu();
        listener.browserPlayingEntryMoved (*moved);
    }
}

void BrowserSection::showUserPresets()
{
    // Both boxes are set silently, so the list is rebuilt once by the call below. The tag box and
    // the Favorites toggle keep their state and still narrow what is shown.
    category.setSelectedId (vorn::browser::userPresetsCategoryId, juce::dontSendNotification);
    search.setText ({}, false);
    refreshList();
    // The playing preset (the one just saved) is in view even where the list starts again at the top.
    if (const int row = browser.rowOf (listener.browserPlayingEntry()); row >= 0)
        listBox.scrollToEnsureRowIsOnscreen (row);
}

// Return, a row selection, the neighbour buttons and Random all load through here. The selected
// row is not touched; refreshList() marks the playing entry later.
void BrowserSection::loadEntry (int entry)
{
    if (const auto* chosen = browser.entry (entry))
        listener.browserEntryChosen (*chosen);
}

void BrowserSection::loadNeighbour (bool forward)
{
    loadEntry (browser.neighbourEntry (listener.browserPlayingEntry(), forward));
}

void BrowserSection::loadRandom()
{
    // The model does the choosing and gets its chance from this function, which returns 0 to n -
    // 1.
    loadEntry (browser.randomEntry (listener.browserPlayingEntry(),
                                    [] (int n) { return juce::Random::getSystemRandom().nextInt (n); }));
}

void BrowserSection::rebuildCategoryMenu()
{
    // Both are read before clear(), which empties the box. Id and text go to the model together so
    // that it can find the category again in the new menu.
    const int rememberedId = category.getSelectedId();
    const auto rememberedText = category.getText();

    category.clear (juce::dontSendNotification);

    for (const auto& item : browser.categoryMenu())
    {
        // An id of 0 marks a separator, since a ComboBox item cannot have that id.
        if (item.id == 0)
            category.addSeparator();
        else
            category.addItem (item.text, item.id);
    }

    // Set without a notification: the callers decide when the list is rebuilt.
    category.setSelectedId (browser.restoredCategory (rememberedId, rememberedText), juce::dontSendNotification);
}

int BrowserSection::getNumRows() { return (int) browser.visibleRows().size(); }

void BrowserSection::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // JUCE may ask for rows beyond the last one to fill the list's height, so a row without an
    // entry is normal and stays blank.
    const auto* entry = browser.entry (browser.entryAtRow (row));

    if (entry == nullptr)
        return;

    if (rowIsSelected)
    {
        g.setColour (paletteAccent1.withAlpha (0.1f));
        g.fillRoundedRectangle (3.0f, 1.0f, (float) width - 6.0f, (float) height - 2.0f, 5.0f);
        g.setColour (paletteAccent1);
        // The bar at the left edge is inset 9 px above and below: in a 45 px row it runs from y =
        // 9 to 36.
        g.fillRoundedRectangle (3.0f, 9.0f, 3.0f, (float) height - 18.0f, 1.0f);
    }

    // The text starts at 13 and is width - 47 wide, which leaves 34 px free at the right of the
    // row.
    drawBrowserText (g, entry->name, { 13, 5, width - 47, 20 }, 12.0f, rowIsSelected ? paletteAccent1 : paletteText,
                     rowIsSelected);
    drawBrowserText (g, entry->category.toUpperCase(), { 13, 26, width - 47, 12 }, 8.0f, paletteMutedText, false);
}

// The list hands over the row's old component and owns whatever is returned. The old one must be
// returned again or deleted here, otherwise it leaks.
juce::Component* BrowserSection::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    const int entryIndex = browser.entryAtRow (row);
    const auto* entry = browser.entry (entryIndex);

    if (entry == nullptr)
    {
        delete existing;
        return nullptr;
    }

    // A null or foreign component gives null here; deleting null below does nothing.
    auto* favoriteRow = dynamic_cast<FavoriteRow*> (existing);

    if (favoriteRow == nullptr)
    {
        delete existing;
        favoriteRow = new FavoriteRow();
    }

    const bool favorite = browser.isFavorite (entryIndex);
    const auto tip = (favorite ? "Remove from Favorites: " : "Add to Favorites: ") + entry->name;

    // Everything on the star is set again at each call, because a reused row may now stand for
    // another entry.
    auto& star = favoriteRow->starButton();
    star.setComponentID ("favorite-" + vorn::browser::favoriteKeyOf (*entry));
    star.setToggleState (favorite, juce::dontSendNotification);
    star.setTooltip (tip);
    star.setTitle (tip);
    // The click uses the index and state from the last refresh, so the list must be refreshed
    // whenever entries or favorites change.
    star.onClick = [this, entryIndex, favorite]
    {
        // When saving fails, the reason goes to the listener and the list is not rebuilt.
        if (! browser.setFavorite (entryIndex, ! favorite))
        {
            listener.browserStatus (browser.favoriteSaveProblem());
            return;
        }

        // Not inside the click: the rebuild renews this very row.
        juce::Component::SafePointer<BrowserSection> safe (this);
        // The section may be deleted before the message arrives; the safe pointer is then null and
        // nothing happens.
        juce::MessageManager::callAsync ([safe]
        {
            if (auto* section = safe.getComponent())
                section->refreshList();
        });
    };
    return favoriteRow;
}

// A selection by mouse or keyboard loads its preset at once. Without the flag, marking the playing
// row in refreshList() would load that preset again.
void BrowserSection::selectedRowsChanged (int lastRowSelected)
{
    if (! rebuildingList)
        loadEntry (browser.entryAtRow (lastRowSelected));
}
