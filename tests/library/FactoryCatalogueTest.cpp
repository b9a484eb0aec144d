/*
 * Checks the table of factory names, categories and tags against the records of the factory
 * library. An entry number indexes the tag table directly, while library records start at entry 6,
 * so the tests join the two by that offset. One digest pins the whole listing; the other tests
 * look at names, categories and tags separately, so a failure there tells which rule broke. The
 * tests read shared constant data and do not depend on each other's order.
 */
#include "library/FactoryCatalogue.h"
#include "library/FactoryLibrary.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
using namespace vorn;

// The name the browser shows for an entry: the catalogue's initial names for 0-5, the records' own
// names for the library entries.
std::string shownName (int entry)
{
    // Entry 5 still takes its name from the tag table; entry 6 is library record 0.
    if (entry < factoryInitEntryCount)
        return factoryPresetTags[(size_t) entry].name;
    return getFactoryLibrary()[(size_t) (entry - factoryInitEntryCount)].name;
}

// Splits at the semicolon alone, so the space after it stays on the next tag. The caller uses just
// the count.
juce::StringArray splitTags (const char* text)
{
    juce::StringArray tags;
    tags.addTokens (juce::String (juce::CharPointer_UTF8 (text)), ";", "");
    return tags;
}
} // namespace

// The whole catalogue as "index TAB name TAB category TAB tags", LF-joined without a final LF, hashed.
// The expected digest was computed from the catalogue listing text by a separate script, not from
// this table.
TEST (FactoryCatalogueTest, CatalogueTextMatchesTheListingDigest)
{
    // shownName indexes the library without a check, so a size mismatch has to stop the test here:
    // 442 records and 6 initial entries make 448.
    ASSERT_EQ (getFactoryLibrary().size() + factoryInitEntryCount, (size_t) factoryEntryCount);

    std::string text;
    for (int entry = 0; entry < factoryEntryCount; ++entry)
    {
        if (entry > 0)
            text += '\n';
        const auto& row = factoryPresetTags[(size_t) entry];
        text += std::to_string (entry) + '\t' + shownName (entry) + '\t' + row.category + '\t' + row.tags;
    }

    const juce::SHA256 digest (text.data(), text.size());
    EXPECT_EQ (digest.toHexString().toStdString(), "04d4c7915ad648bbfd52514912b9758281f966051c35526be3aabe5fd7d7e69f");
}

TEST (FactoryCatalogueTest, NamesAreUniqueAndRecordsTakeTheirCategoryFromTheirRow)
{
    std::set<std::string> names;
    // insert gives false in second when the name is already in the set.
    for (int entry = 0; entry < factoryEntryCount; ++entry)
        EXPECT_TRUE (names.insert (shownName (entry)).second) << "duplicate name at entry " << entry;

    const auto& library = getFactoryLibrary();
    for (size_t k = 0; k < library.size(); ++k)
    {
        // Record 0 belongs to row 6 and record 441 to row 447. STREQ compares the text, not the
        // pointers.
        EXPECT_STREQ (library[k].category, factoryPresetTags[k + 6].category) << "record " << k;
        EXPECT_STREQ (library[k].name, factoryPresetTags[k + 6].name) << "record " << k;
    }

    EXPECT_EQ (shownName (0), "Init sine");
    EXPECT_EQ (shownName (6), "Round Foundation");
    EXPECT_EQ (shownName (447), "Pressure Vent");
    EXPECT_STREQ (factoryPresetTags[447].category, "FX");
    EXPECT_STREQ (factoryPresetTags[447].tags, "Percussive; Noise; Filtered; Reverb");
}

TEST (FactoryCatalogueTest, CategoryCountsFollowTheMenuOrder)
{
    // The counts add up to 448, one for each entry.
    const std::map<std::string, int> expected {
        { "Bass / Heavy", 72 }, { "Bass / Sub & 808", 32 }, { "Bass / Reese", 18 }, { "Bass / Growl & Vowel", 25 },
        { "Bass / Motion", 43 }, { "Bass / Plucked", 24 }, { "Leads", 29 }, { "Plucks", 29 }, { "Keys", 36 },
        { "Pads", 39 }, { "Sequences", 55 }, { "Atmospheres & Textures", 39 }, { "FX", 3 }, { "Experimental", 4 },
    };

    std::map<std::string, int> counted;
    std::map<std::string, std::vector<int>> entries;
    for (int entry = 0; entry < factoryEntryCount; ++entry)
    {
        counted[factoryPresetTags[(size_t) entry].category]++;
        entries[factoryPresetTags[(size_t) entry].category].push_back (entry);
    }

    // Map equality covers the keys too, so a category that is not listed fails as well as a wrong
    // count.
    EXPECT_EQ (counted, expected);
    EXPECT_EQ (entries["FX"], (std::vector<int> { 82, 205, 447 }));
    EXPECT_EQ (entries["Experimental"], (std::vector<int> { 4, 62, 63, 64 }));

    ASSERT_EQ (factoryCategories.size(), expected.size());
    for (const auto* category : factoryCategories)
        EXPECT_EQ (expected.count (category), 1u) << category;
}

TEST (FactoryCatalogueTest, EveryRowHasTwoToFourCleanTagsFromTheVocabulary)
{
    const std::map<std::string, int> expected {
        { "Sync", 421 }, { "Fold", 165 }, { "Heavy", 72 }, { "Sequence", 55 }, { "Plucked", 53 }, { "Motion", 46 },
        { "Pad", 39 }, { "Texture", 38 }, { "FM", 37 }, { "Keys", 36 }, { "Sub", 32 }, { "Ring", 30 }, { "Lead", 29 },
        { "Vowel", 26 }, { "Growl", 25 }, { "Reese", 19 }, { "808", 17 }, { "Drone", 17 }, { "Noise", 17 },
        { "Unison", 17 }, { "Gate", 16 }, { "Filtered", 15 }, { "Morph", 14 }, { "Odd Rhythm", 11 }, { "Delay", 10 },
        { "Distorted", 9 }, { "Bell", 8 }, { "Reverb", 7 }, { "Glide", 6 }, { "Percussive", 5 }, { "Digital", 5 },
        { "Pitch", 5 }, { "Phaser", 5 }, { "Experimental", 4 }, { "Talking", 4 }, { "Chorus", 4 }, { "Metallic", 3 },
        { "Mono", 3 }, { "Rhythmic", 3 }, { "Flanger", 3 }, { "Evolving", 3 }, { "Wide", 2 }, { "Dark", 2 },
        { "Bright", 2 }, { "Atmospheric", 2 },
    };
    // std::map silently drops a repeated key, so this size catches a tag listed twice above.
    ASSERT_EQ (expected.size(), 45u);

    std::map<std::string, int> counted;
    for (int entry = 0; entry < factoryEntryCount; ++entry)
    {
        const juce::String text (factoryPresetTags[(size_t) entry].tags);
        juce::StringArray tags;
        int start = 0;
        // Splits strictly at a semicolon plus a space. In "Percussive; Noise" the separator is at
        // 10, so the first tag is characters 0 to 9 and the next starts at 12; the last tag runs
        // to the end.
        for (;;)
        {
            const int separator = text.indexOf (start, "; ");
            tags.add (text.substring (start, separator < 0 ? text.length() : separator));
            if (separator < 0)
                break;
            start = separator + 2;
        }

        EXPECT_GE (tags.size(), 2) << entry;
        EXPECT_LE (tags.size(), 4) << entry;
        for (const auto& tag : tags)
        {
            EXPECT_FALSE (tag.isEmpty()) << entry;
            // Two spaces after a semicolon would leave one on the tag, which trim reveals.
            EXPECT_EQ (tag, tag.trim()) << entry;
            counted[tag.toStdString()]++;
        }
        // A semicolon without a space breaks the text in splitTags but not in the loop above, so
        // the counts would differ.
        EXPECT_EQ (splitTags (factoryPresetTags[(size_t) entry].tags).size(), tags.size()) << entry;
    }

    EXPECT_EQ (counted, expected);
}
