// The header's rules as plain functions: the title an identity names (factory, legacy, user, imported,
// unknown), the identity text, the header lines with the edit mark and the title's tooltip.
#include "engine/sounddata/FactoryPreset.h"
#include "library/FactoryCatalogue.h"
#include "library/PresetTitle.h"
#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace vorn::browser;

// Used both in the list and in the state of the listed user preset, so the two can be matched. The
// row for an unlisted preset uses an id of the same length that no entry here has.
const juce::String userId = juce::String::repeatedString ("c", 32);

// The factory entries as the editor makes them, then one user preset.
std::vector<PresetListEntry> browserEntries()
{
    // The user preset goes in after the factory entries, so its index is the factory count, which
    // is the entry its table row expects.
    auto entries = librarytest::factoryBrowserEntries();
    entries.push_back ({ -1, "Night Pad", "User / Pads", userId, "tips" });
    return entries;
}

// Sets only the properties given and leaves the rest absent, not empty. The rows depend on that
// difference: a missing factoryIndex reads as 0 and names the first entry, while -1 names none.
juce::ValueTree stateWith (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    juce::ValueTree state ("Tindrel");
    for (const auto& [name, value] : properties)
        state.setProperty (name, value, nullptr);
    return state;
}

// Each row's state goes through derivePresetTitle, and that result feeds makePatchHeader twice,
// once unedited and once edited, so the two functions are tested in the order in which one
// supplies the other.
TEST (PresetTitleTest, TitlesAndHeaderLines)
{
    const auto entries = browserEntries();
    const int factoryCount = vorn::factoryEntryCount;
    // Catalogue names and categories are read from the list, so the table does not depend on their
    // wording. Legacy names are spelled out because the list does not hold them.
    const juce::String entry70 = entries[70].name;
    const juce::String category70 = entries[70].category;
    // Both texts exceed their limits of 80 and 40 characters. The category is cut before "User / "
    // goes in front, so the full text has 7 + 40 = 47 characters.
    const juce::String longName = juce::String::repeatedString ("n", 100);
    const juce::String longCategory = juce::String::repeatedString ("k", 50);

    // entry is an index into the list, or -1 when the title belongs to no listed entry. category
    // is the plain text, and categoryLine is its upper-case form followed by the origin.
    struct Row
    {
        const char* what;
        juce::ValueTree state;
        juce::String name, category;
        int entry;
        juce::String categoryLine;
    };

    // The revision matters only for entries 66 to 85: index 70 with revision 1 is today's entry
    // 70, while without a revision, or with 0, it takes its legacy name and no entry. Entries 65
    // and 86 lie just outside and need no revision. A user name wins over the index: the preset
    // "Gone" has no factoryIndex, which alone would read as entry 0.
    const std::vector<Row> rows {
        { "factory entry 70", stateWith ({ { "factoryIndex", 70 }, { "factoryRevision", 1 } }), entry70, category70, 70,
          category70.toUpperCase() + "  /  FACTORY" },
        { "entry 70 saved before the revision", stateWith ({ { "factoryIndex", 70 } }), "Alien Conveyor", "Legacy patch", -1,
          "LEGACY PATCH  /  FACTORY" },
        { "legacy revision 0", stateWith ({ { "factoryIndex", 85 }, { "factoryRevision", 0 } }), "Envelope Bite", "Legacy patch", -1,
          "LEGACY PATCH  /  FACTORY" },
        { "entry 86 has no legacy name", stateWith ({ { "factoryIndex", 86 } }), entries[86].name, entries[86].category, 86,
          entries[86].category.toUpperCase() + "  /  FACTORY" },
        { "entry 65 has no legacy name", stateWith ({ { "factoryIndex", 65 } }), entries[65].name, entries[65].category, 65,
          entries[65].category.toUpperCase() + "  /  FACTORY" },
        { "factoryIndex 500", stateWith ({ { "factoryIndex", 500 } }), "User patch", "User patch", -1, "USER PATCH  /  LOCAL" },
        { "factoryIndex -1 without a name", stateWith ({ { "factoryIndex", -1 } }), "User patch", "User patch", -1, "USER PATCH  /  LOCAL" },
        { "no identity at all", stateWith ({}), "Init sine", entries[0].category, 0, entries[0].category.toUpperCase() + "  /  FACTORY" },
        { "an imported patch", stateWith ({ { "factoryIndex", -1 }, { "userPresetName", "Warm Pad" }, { "userPresetCategory", "Imported" } }),
          "Warm Pad", "User / Imported", -1, "USER / IMPORTED  /  LOCAL" },
        { "a listed user preset", stateWith ({ { "factoryIndex", -1 }, { "userPresetId", userId }, { "userPresetName", "Night Pad" },
                                                { "userPresetCategory", "Pads" } }),
          "Night Pad", "User / Pads", factoryCount, "USER / PADS  /  LOCAL" },
        { "a user preset no longer listed", stateWith ({ { "userPresetId", juce::String::repeatedString ("d", 32) },
                                                         { "userPresetName", "Gone" }, { "userPresetCategory", "Pads" } }),
          "Gone", "User / Pads", -1, "USER / PADS  /  LOCAL" },
        { "over-long texts are cut", stateWith ({ { "userPresetName", longName }, { "userPresetCategory", longCategory } }),
          longName.substring (0, 80), "User / " + longCategory.substring (0, 40), -1,
          ("User / " + longCategory.substring (0, 40)).toUpperCase() + "  /  LOCAL" },
    };

    for (const auto& row : rows)
    {
        const auto title = derivePresetTitle (row.state, entries, factoryCount);
        EXPECT_EQ (title.name, row.name) << row.what;
        EXPECT_EQ (title.category, row.category) << row.what;
        EXPECT_EQ (title.currentEntry, row.entry) << row.what;

        const auto header = makePatchHeader (title.name, title.category, false, row.state, title.currentEntry, factoryCount);
        EXPECT_EQ (header.title, row.name) << row.what;
        EXPECT_EQ (header.category, row.categoryLine) << row.what;

        // The edit mark adds two spaces and a star to the title, and EDITED takes the place of
        // FACTORY or LOCAL. The state and the entry stay the same as in the call above.
        const auto edited = makePatchHeader (title.name, title.category, true, row.state, title.currentEntry, factoryCount);
        EXPECT_EQ (edited.title, row.name + "  *") << row.what;
        EXPECT_EQ (edited.category, row.category.toUpperCase() + "  /  EDITED") << row.what;
    }
}

// The tooltip has two sources: the notes in the state for a user preset, and the library
// description for a factory entry.
TEST (PresetTitleTest, TitleTooltip)
{
    const auto entries = browserEntries();
    const auto& library = vorn::getFactoryLibrary();
    const auto notes = juce::String::repeatedString ("w", 5000);
    const auto user = stateWith ({ { "userPresetName", "Night Pad" }, { "userPresetNotes", notes } });

    // The notes have 5000 characters, and the tooltip keeps the first 4096.
    EXPECT_EQ (makePatchHeader ("Night Pad", "User / Pads", false, user, -1, 448).tooltip, notes.substring (0, 4096));
    // The library starts after the initial sounds, so an entry's description sits six places lower
    // than the entry: 70 - 6 = 64.
    EXPECT_EQ (makePatchHeader ("x", "y", false, stateWith ({ { "factoryIndex", 70 } }), 70, 448).tooltip,
               juce::String (library[64].description));
    EXPECT_TRUE (makePatchHeader ("x", "y", false, stateWith ({ { "factoryIndex", 3 } }), 3, 448).tooltip.isEmpty())
        << "the initial sounds have no description";
    // The state is the one that gave a description above; only the entry differs, so the entry
    // decides, not the factoryIndex in the state.
    EXPECT_TRUE (makePatchHeader ("x", "y", false, stateWith ({ { "factoryIndex", 70 } }), -1, 448).tooltip.isEmpty())
        << "no entry (a legacy title)";
}

// The identity is five fields joined by bars: index, id, name, category and notes. A missing text
// leaves its place empty but keeps its bar, so the other fields hold their positions.
TEST (PresetTitleTest, IdentityText)
{
    EXPECT_EQ (presetIdentityOf (stateWith ({})), "0||||") << "a missing factoryIndex reads as 0";
    EXPECT_EQ (presetIdentityOf (stateWith ({ { "factoryIndex", -1 }, { "userPresetId", "i" }, { "userPresetName", "n" },
                                              { "userPresetCategory", "c" }, { "userPresetNotes", "o" } })),
               "-1|i|n|c|o");
    // Two factory sounds differ in the index alone, and that has to be enough to tell them apart.
    EXPECT_NE (presetIdentityOf (stateWith ({ { "factoryIndex", 7 } })), presetIdentityOf (stateWith ({ { "factoryIndex", 8 } })));
}

// Tests both ends of the range and the first index beyond each. Outside it the result is a null
// pointer, so a caller has to check before making a string of it.
TEST (PresetTitleTest, LegacyNamesCoverEntries66To85)
{
    EXPECT_EQ (legacyPresetName (65), nullptr);
    EXPECT_STREQ (legacyPresetName (66), "Mutant Vowel");
    EXPECT_STREQ (legacyPresetName (70), "Alien Conveyor");
    EXPECT_STREQ (legacyPresetName (85), "Envelope Bite");
    EXPECT_EQ (legacyPresetName (86), nullptr);
}

} // namespace
