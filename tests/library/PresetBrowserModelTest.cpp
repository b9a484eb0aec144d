// The browser's model as a table of transitions: filters, user lists arriving, favorites, the playing
// sound's row, and what "<", ">" and "Random" load.
#include "library/PresetBrowserModel.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace vorn::browser;

UserPresetInfo userPreset (int n, const juce::String& name, const juce::String& category)
{
    UserPresetInfo info;
    info.id = librarytest::makeId (n);
    info.name = name;
    info.category = category;
    return info;
}

// A model over a private favorites file and user folder.
struct BrowserModelScope
{
    // Declared first because the model takes its paths from it, and destroyed last, so the folder
    // is removed after the model is gone. fc comes after the model because its initialiser calls
    // it.
    librarytest::TemporaryFolder folder;
    PresetBrowserModel model { folder.get().getChildFile ("favorites.txt"), folder.get().getChildFile ("User Presets") };
    int fc = model.factoryCount();

    // Entry numbers run through the factory sounds first and continue with the user presets, so
    // subtracting fc gives the position in the user list, where 0 is the first user preset.
    std::vector<int> userRows() const
    {
        std::vector<int> rows;
        for (int entry : model.visibleRows())
            rows.push_back (entry - fc);
        return rows;
    }
};

// The 1 is the tag choice that lets every entry through.
PresetFilter userFilter (int categoryId, const juce::String& text, const juce::String& search = {}, bool favorites = false)
{
    return { categoryId, text, 1, search, favorites };
}

TEST (PresetBrowserModelTest, TransitionsOfFiltersListsFavoritesAndThePlayingRow)
{
    BrowserModelScope s;
    const auto amber = userPreset (1, "Amber Pad", "Pads");
    const auto brass = userPreset (2, "Brass Lead", "Leads");
    const auto bright = userPreset (3, "Bright Pad", "Pads");
    const auto cold = userPreset (4, "Cold Pad", "Pads");
    int playing = 5; // a factory entry plays

    // Each step changes the model or the playing entry; then the user rows shown (entry - factory count)
    // and the playing entry's row follow.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::vector<int> rows;
        int playingRow;
    };
    // playing holds an entry number, which can shift when the list changes, so setUserPresets
    // returns the one to use from then on. Cold Pad plays as fc + 2; once Bright Pad arrives
    // before it, it becomes fc + 3 and sits in row 2 of { 0, 2, 3 }. Pads is firstUserCategoryId +
    // 1 because Leads sorts ahead of it.
    const Step steps[] = {
        { "User presets before any list", [&] { s.model.setFilter (userFilter (userPresetsCategoryId, "User presets")); }, {}, -1 },
        { "the first list arrives", [&] { playing = s.model.setUserPresets ({ amber, brass, cold }, playing); }, { 0, 1, 2 }, -1 },
        { "a search within them", [&] { s.model.setFilter (userFilter (userPresetsCategoryId, "User presets", " pad ")); }, { 0, 2 }, -1 },
        { "a user category", [&] { s.model.setFilter (userFilter (firstUserCategoryId + 1, "User / Pads")); }, { 0, 2 }, -1 },
        { "a user preset plays", [&] { playing = s.fc + 2; }, { 0, 2 }, 1 },
        { "a preset sorted before it arrives", [&] { playing = s.model.setUserPresets ({ amber, brass, bright, cold }, playing); }, { 0, 2, 3 }, 2 },
        { "the playing preset is deleted", [&] { playing = s.model.setUserPresets ({ amber, brass, bright }, playing); }, { 0, 2 }, -1 },
        { "a star does not filter at once", [&] { EXPECT_TRUE (s.model.setFavorite (s.fc + 2, true)); }, { 0, 2 }, -1 },
        { "Favorites within the category", [&] { s.model.setFilter (userFilter (firstUserCategoryId + 1, "User / Pads", {}, true)); }, { 2 }, -1 },
        { "the starred preset plays", [&] { playing = s.fc + 2; }, { 2 }, 0 },
        { "another instance removes the star", [&]
          {
              // Emptying the file behind the model's back stands for the other instance. The
              // reload must also refresh the shown rows, since the Favorites switch is still on.
              s.folder.get().getChildFile ("favorites.txt").replaceWithText ({});
              EXPECT_TRUE (s.model.reloadFavorites());
          }, {}, -1 },
    };

    // The steps share one model and build on each other, so their order matters and a failed step
    // can upset those after it.
    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ (s.userRows(), step.rows) << step.what;
        EXPECT_EQ (s.model.rowOf (playing), step.playingRow) << step.what;
    }
}

// "<", ">" and "Random" among the shown rows (user entries 0, 2 and 3 under "User / Pads").
TEST (PresetBrowserModelTest, NeighboursAndRandomAtTheEnds)
{
    BrowserModelScope s;
    s.model.setUserPresets ({ userPreset (1, "Amber Pad", "Pads"), userPreset (2, "Brass Lead", "Leads"),
                              userPreset (3, "Bright Pad", "Pads"), userPreset (4, "Cold Pad", "Pads") }, -1);
    s.model.setFilter (userFilter (firstUserCategoryId + 1, "User / Pads"));
    const auto user = [&] (int k) { return k < 0 ? -1 : s.fc + k; };

    struct Row { const char* what; int playing, previous, next, random; };
    // The ends wrap around: from 0 back to 3, from 3 on to 0. A playing entry that is not shown
    // has no position, so previous gives the last row and next the first, even though entry 1 lies
    // between 0 and 2.
    const Row rows[] = {
        { "first row", user (0), user (3), user (2), user (2) },
        { "middle row", user (2), user (0), user (3), user (0) },
        { "last row", user (3), user (2), user (0), user (0) },
        { "playing entry filtered out", user (1), user (3), user (0), user (0) },
        { "nothing plays", -1, user (3), user (0), user (0) },
    };
    // Drawing 0 each time makes the random choice predictable: the first shown row that is not
    // playing.
    const auto firstChoice = [] (int) { return 0; };

    for (const auto& row : rows)
    {
        EXPECT_EQ (s.model.neighbourEntry (row.playing, false), row.previous) << row.what;
        EXPECT_EQ (s.model.neighbourEntry (row.playing, true), row.next) << row.what;
        EXPECT_EQ (s.model.randomEntry (row.playing, firstChoice), row.random) << row.what;
    }

    // With no row to go to, both calls give -1 even though an entry plays.
    s.model.setFilter (userFilter (userPresetsCategoryId, "User presets", "no such sound"));
    EXPECT_EQ (s.model.neighbourEntry (user (0), true), -1) << "no row shown";
    EXPECT_EQ (s.model.randomEntry (user (0), firstChoice), -1);
    EXPECT_EQ (s.model.emptyListText(), "No matching presets");
}

} // namespace
