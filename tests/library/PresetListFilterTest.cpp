// The browser's rules as plain functions: filters and the empty-list texts, the category menu and its
// restored selection, the random choice and the status after a load.
#include "library/FactoryCatalogue.h"
#include "library/PresetCategoryMenu.h"
#include "library/PresetListFilter.h"

#include <gtest/gtest.h>

namespace
{
using namespace vorn::browser;

const juce::String idPad = juce::String::repeatedString ("a", 32);
const juce::String idLead = juce::String::repeatedString ("b", 32);

// Three factory entries, then two user presets.
std::vector<PresetListEntry> smallList()
{
    // The filter answers with positions in this list, 0 to 4. Factory entries carry their index
    // and no id; user presets carry -1, an id and a category that starts with "User / ".
    return { { 0, "Deep Growl", "Bass / Heavy", {}, "Bass; Growl" },
             { 1, "Glass Bell", "Keys", {}, "Bell; Keys" },
             { 2, "Sub Thump", "Bass / Sub & 808", {}, "Sub; Mono" },
             { -1, "Night Pad", "User / Pads", idPad, "slow drone" },
             { -1, "Lead 808", "User / Leads", idLead, "" } };
}

// Works on a copy, so the caller's list stays whole. The cut at 3 relies on smallList putting its
// factory entries first.
std::vector<PresetListEntry> factoryPartOf (std::vector<PresetListEntry> entries)
{
    entries.resize (3);
    return entries;
}

PresetFilter filterOf (int categoryId, const juce::String& categoryText, const juce::String& search = {},
                       bool toggle = false, int tagId = 1)
{
    return { categoryId, categoryText, tagId, search, toggle };
}

TEST (PresetListFilterTest, FiltersAndEmptyListTexts)
{
    const auto entries = smallList();
    const juce::StringArray noFavorites;
    // Stars are kept as keys: a factory entry by its name, a user preset by "user:" and its id.
    const juce::StringArray someFavorites { "Glass Bell", "user:" + idPad };
    // Adds positions 5 and 6. The category of Rain differs from that of Night Pad only in the case
    // of one letter, which tells exact matching from matching that ignores case.
    auto withBentLead = entries;
    withBentLead.push_back ({ -1, "My Bent Lead", "User / Leads", juce::String::repeatedString ("c", 32), "" });
    withBentLead.push_back ({ -1, "Rain", "User / pads", juce::String::repeatedString ("d", 32), "" });

    struct Row
    {
        const char* what;
        std::vector<PresetListEntry> entries;
        juce::StringArray favorites;
        PresetFilter filter;
        std::vector<int> shown;
        const char* emptyText;
    };

    // User categories match their full text exactly, so "User / Leads" shows 4 and 5. A factory
    // category also takes user presets whose category after "User / " matches in any case, so
    // "Pads" shows 3 and 6. The favorites switch narrows what the category leaves. A search looks
    // through category, name and notes: "808" finds 2 by its category and 4 by its name.
    const std::vector<Row> rows {
        { "all categories", entries, noFavorites, filterOf (1, "All categories"), { 0, 1, 2, 3, 4 }, "No matching presets" },
        { "Favorites without favorites", entries, noFavorites, filterOf (10000, "Favorites"), {}, "Star presets to add favorites" },
        { "Favorites category", entries, someFavorites, filterOf (10000, "Favorites"), { 1, 3 }, "Star presets to add favorites" },
        { "favorites switch within a category", entries, someFavorites, filterOf (10, "Keys", {}, true), { 1 }, "Star presets to add favorites" },
        { "favorites switch with a search", entries, someFavorites, filterOf (1, "All categories", "zzz", true), {}, "No matching presets" },
        { "User presets", entries, noFavorites, filterOf (10001, "User presets"), { 3, 4 }, "Use Save patch to add your own sounds" },
        { "User presets searched", entries, noFavorites, filterOf (10001, "User presets", "night"), { 3 }, "No matching presets" },
        { "User presets, none saved", factoryPartOf (entries), noFavorites, filterOf (10001, "User presets"), {}, "Use Save patch to add your own sounds" },
        { "User presets, none saved, searched", factoryPartOf (entries), noFavorites, filterOf (10001, "User presets", "x"), {}, "No matching presets" },
        { "factory category by its exact text", entries, noFavorites, filterOf (3, "Bass / Sub & 808"), { 2 }, "No matching presets" },
        { "user category", entries, noFavorites, filterOf (20000, "User / Pads"), { 3 }, "No matching presets" },
        // A factory category holds the user presets saved under its name too, in any case.
        { "factory category with a user preset of its name", entries, noFavorites, filterOf (8, "Leads"), { 4 }, "No matching presets" },
        { "factory category, user preset searched", withBentLead, noFavorites, filterOf (8, "Leads", "my"), { 5 }, "No matching presets" },
        { "factory category, user preset in other case", withBentLead, noFavorites, filterOf (11, "Pads"), { 3, 6 }, "No matching presets" },
        { "user category stays exact", withBentLead, noFavorites, filterOf (20001, "User / Leads"), { 4, 5 }, "No matching presets" },
        { "user category, other case apart", withBentLead, noFavorites, filterOf (20002, "User / pads"), { 6 }, "No matching presets" },
        { "other user presets stay out of a factory category", withBentLead, noFavorites, filterOf (10, "Keys"), { 1 }, "No matching presets" },
        { "search in category, name", entries, noFavorites, filterOf (1, "All categories", "808"), { 2, 4 }, "No matching presets" },
        { "search trimmed, ignoring case", entries, noFavorites, filterOf (1, "All categories", "  gLASS "), { 1 }, "No matching presets" },
        { "search in the notes", entries, noFavorites, filterOf (1, "All categories", "drone"), { 3 }, "No matching presets" },
        { "blank search is no search", entries, noFavorites, filterOf (10000, "Favorites", "   "), {}, "Star presets to add favorites" },
        { "tag 1 shows all", entries, noFavorites, filterOf (1, "All categories", {}, false, 1), { 0, 1, 2, 3, 4 }, "No matching presets" },
        { "tag Pad through the word drone", entries, noFavorites, filterOf (1, "All categories", {}, false, 4), { 3 }, "No matching presets" },
        { "tag Bass, also through the word 808", entries, noFavorites, filterOf (1, "All categories", {}, false, 2), { 0, 2, 4 }, "No matching presets" },
        { "tag beyond the menu", entries, noFavorites, filterOf (1, "All categories", {}, false, 49), {}, "No matching presets" },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (filterPresetRows (row.entries, row.favorites, row.filter), row.shown) << row.what;
        // The text depends on the filter alone, so it is checked even where entries are shown. A
        // search that is not blank takes precedence: the favorites switch with "zzz" reports no
        // match instead of asking for stars.
        EXPECT_EQ (emptyListText (row.filter), juce::String (row.emptyText)) << row.what;
    }
}

TEST (PresetListFilterTest, ASearchFoundOnlyInACategoryShowsThatWholeCategory)
{
    std::vector<PresetListEntry> entries;
    for (int i = 0; i < vorn::factoryEntryCount; ++i)
    {
        const auto& row = vorn::factoryPresetTags[(size_t) i];
        entries.push_back ({ i, row.name, row.category, {}, row.tags });
    }

    const auto shown = filterPresetRows (entries, {}, filterOf (1, "All categories", "808"));
    int inCategory = 0, shownInCategory = 0, namedWithout808 = 0;

    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const bool isShown = std::find (shown.begin(), shown.end(), i) != shown.end();
        const auto& e = entries[(size_t) i];

        if (e.category == "Bass / Sub & 808")
        {
            ++inCategory;
            shownInCategory += isShown ? 1 : 0;
            // Counts shown entries whose name and tags lack 808, which leaves the category text as
            // their only way to match.
            namedWithout808 += isShown && ! e.name.contains ("808") && ! e.tagsOrNotes.contains ("808") ? 1 : 0;
        }
        else
        {
            // Outside the category a match has to come from name or tags. This relies on no other
            // category text containing 808; a new one that did would fail here.
            EXPECT_EQ (isShown, e.name.containsIgnoreCase ("808") || e.tagsOrNotes.containsIgnoreCase ("808")) << e.name;
        }
    }

    // Without this guard a renamed or emptied category would pass the next check as 0 equal to 0.
    EXPECT_GT (inCategory, 0);
    EXPECT_EQ (shownInCategory, inCategory);
    EXPECT_GT (namedWithout808, 0) << "some entries match through their category alone";
}

TEST (PresetListFilterTest, FavoriteKeys)
{
    const auto entries = smallList();
    // The name identifies a factory sound, while a user preset's key holds no name and so does not
    // change with a rename.
    EXPECT_EQ (favoriteKeyOf (entries[1]), "Glass Bell");
    EXPECT_EQ (favoriteKeyOf (entries[3]), "user:" + idPad);
}

TEST (PresetListFilterTest, CategoryMenuAndRestoredSelection)
{
    std::vector<UserPresetInfo> presets (4);
    presets[0].category = "pads";
    presets[1].category = "Leads";
    presets[2].category = "Pads";
    presets[3].category = "Leads";

    const auto items = userCategoryItems (presets);
    // Leads appears twice and counts once, while pads and Pads stay apart, which gives 3. The
    // order of those two is left open, so the check on items 1 and 2 accepts either.
    ASSERT_EQ (items.size(), 3) << "case-sensitive distinct categories";
    EXPECT_EQ (items[0], "User / Leads");
    EXPECT_TRUE (items[1].equalsIgnoreCase ("User / Pads") && items[2].equalsIgnoreCase ("User / Pads"));

    // Bass / Reese has no entry and drops out before ids are given, so Keys gets 3 and not 4. The
    // item with no text and id 0 stands between the two fixed choices and the categories.
    const auto menu = makeCategoryMenu (factoryPartOf (smallList()), { "Bass / Heavy", "Bass / Reese", "Keys", "Bass / Sub & 808" },
                                        { "User / Leads", "User / Pads" });
    juce::StringArray texts;
    for (const auto& item : menu)
        texts.add (item.text + "=" + juce::String (item.id));
    EXPECT_EQ (texts.joinIntoString (", "),
               "Favorites=10000, User presets=10001, =0, All categories=1, Bass / Heavy=2, Keys=3, Bass / Sub & 808=4, "
               "User / Leads=20000, User / Pads=20001")
        << "factory categories without entries are left out; the others keep the given order";

    // User category ids follow the position in the list, so a stored 20000 can point at another
    // category once the list changes, and the text decides instead. User / Pads is now second,
    // hence 20001; a text that is not found falls back to 10001, all user presets. The ids 3 and
    // 10000 come back unchanged.
    const juce::StringArray remaining { "User / Leads", "User / Pads" };
    EXPECT_EQ (restoredCategoryId (3, "Keys", remaining), 3);
    EXPECT_EQ (restoredCategoryId (10000, "Favorites", remaining), 10000);
    EXPECT_EQ (restoredCategoryId (20000, "User / Pads", remaining), 20001) << "found again by its text";
    EXPECT_EQ (restoredCategoryId (20001, "User / Keys", remaining), 10001) << "a vanished user category";
    EXPECT_EQ (restoredCategoryId (20000, "User / pads", remaining), 10001) << "exact text only";

    // The notes land in the field that holds the tags of factory entries, so one search covers
    // both.
    const auto entry = makeUserEntry ({ idPad, "Night Pad", "Pads", "tips", {}, 0, 0 });
    EXPECT_EQ (entry.factoryIndex, -1);
    EXPECT_EQ (entry.category, "User / Pads");
    EXPECT_EQ (entry.userPresetId, idPad);
    EXPECT_EQ (entry.tagsOrNotes, "tips");
}

TEST (PresetListFilterTest, RandomChoice)
{
    struct Row
    {
        const char* what;
        std::vector<int> visible;
        int current;
        int drawn; // what the generator gives
        int loaded;
    };

    // The draw counts only rows other than the current one: from { 1, 2, 3 } with 2 playing the
    // choices are 1 and 3, so drawing 1 loads 3. With 9 playing, which is not shown, all three
    // count and drawing 2 loads 3. A lone current row leaves no other choice and is loaded again.
    const std::vector<Row> rows {
        { "nothing shown", {}, 3, 0, -1 },
        { "the lone current row is loaded again", { 5 }, 5, 0, 5 },
        { "a lone other row", { 5 }, 7, 0, 5 },
        { "two rows: always the other", { 5, 6 }, 5, 0, 6 },
        { "the current entry is skipped when counting", { 1, 2, 3 }, 2, 1, 3 },
        { "the current entry hidden", { 1, 2, 3 }, 9, 2, 3 },
    };

    for (const auto& row : rows)
    {
        // Records the range asked of the generator and stays -1 if it is not called.
        int asked = -1;
        const auto loaded = pickRandomEntry (row.visible, row.current, [&] (int n) { asked = n; return row.drawn; });
        EXPECT_EQ (loaded, row.loaded) << row.what;
        if (asked >= 0)
            EXPECT_EQ (asked, (int) row.visible.size() - (std::find (row.visible.begin(), row.visible.end(), row.current)
                                                          != row.visible.end() ? 1 : 0)) << row.what;
    }

    // The fixed seed gives the same 200 draws on each run. Only a repeat of 8 is ruled out; how
    // often 4 and 15 come up is not checked.
    juce::Random random (3);
    for (int i = 0; i < 200; ++i)
        EXPECT_NE (pickRandomEntry ({ 4, 8, 15 }, 8, [&] (int n) { return random.nextInt (n); }), 8);
}

TEST (PresetListFilterTest, StatusAfterALoad)
{
    EXPECT_EQ (loadedEntryStatus ({}, "Glass Bell"), "Loaded Glass Bell");
    // Notes take the place of the name when there are any. Each line break becomes two spaces, and
    // a carriage return with its line feed counts as one break, not as two, which would give four.
    EXPECT_EQ (loadedEntryStatus ("Bright.\r\nPlay soft.", "x"), "Bright.  Play soft.");
    EXPECT_EQ (loadedEntryStatus ("one\ntwo\rthree", "x"), "one  two  three");
}

} // namespace
