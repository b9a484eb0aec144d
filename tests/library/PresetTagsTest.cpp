#include "library/PresetTags.h"

#include <gtest/gtest.h>

TEST (PresetTagsTest, MenuHoldsTheFortyEightTagsInOrder)
{
    const auto names = vorn::getPresetTagNames();
    ASSERT_EQ (names.size(), 48);
    EXPECT_EQ (names[0], "All tags");
    EXPECT_EQ (names[1], "Bass");
    EXPECT_EQ (names[8], "Heavy");
    EXPECT_EQ (names[36], "Odd Rhythm");
    EXPECT_EQ (names[47], "Reverb");
}

TEST (PresetTagsTest, MatchingCases)
{
    struct Case
    {
        const char* category;
        const char* name;
        const char* tagText;
        int tagId;
        bool expected;
    };

    const Case cases[] {
        // Selection of no tag or "All tags", and ids past the menu.
        { "Pads", "Any", "", 0, true },
        { "Pads", "Any", "", 1, true },
        { "Bass / Heavy", "Bass", "Heavy; Bass", 49, false },
        { "Bass / Heavy", "Bass", "Heavy", -3, true },
        // Keyword groups.
        { "Bass / Sub & 808", "Round Foundation", "Sub; Sync", 2, true },
        { "User", "808", "", 2, true },
        { "Leads", "Bassline Hero", "Lead", 2, false },
        { "Pads", "Fog", "Pad; Drone", 4, true },
        { "Pads", "Fog", "Pad; Drone", 8, true },
        { "Leads", "Cathedral Bell", "Lead", 7, true },
        { "Bass / Plucked", "Snapped String", "Plucked; Sync", 5, true },
        { "Leads", "Plucky", "Lead", 5, false },
        { "Sequences", "Chop", "notes: gate-heavy", 6, true },
        // Single-word tags as whole words.
        { "Bass / Sub & 808", "Deep", "Sub; Sync", 10, true },
        { "Bass / Motion", "Submarine", "Motion", 10, false },
        { "Leads", "Wire", "FM; Sync", 19, true },
        { "Leads", "FMish", "Sync", 19, false },
        // "Odd Rhythm" is looked for as text, so "odd rhythmic" matches it.
        { "User", "Loop", "an odd rhythmic loop", 37, true },
        { "User", "Loop", "odd, rhythm", 37, false },
        // Upper case in any part still matches after lower-casing.
        { "FX", "NOISE BURST", "", 25, true },
        // No quote characters: a quote stays part of its word.
        { "User", "Quote", "\"dark pad\"", 26, false },
        { "User", "Quote", "a dark \"pad\"", 26, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vorn::presetMatchesTag (c.category, c.name, c.tagText, c.tagId), c.expected)
            << c.category << " | " << c.name << " | " << c.tagText << " | " << c.tagId;
}
