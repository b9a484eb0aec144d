#include "library/FavoritesStore.h"

#include "library/FavoriteKeys.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace librarytest;

TEST (FavoritesStoreTest, ReadingRules)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("favorites.txt");

    FavoritesStore store (file);
    EXPECT_TRUE (store.getKeys().isEmpty());
    EXPECT_FALSE (store.reload());

    struct Row
    {
        const char* what;
        const char* text;
        juce::StringArray keys;
    };
    const std::vector<Row> rows {
        { "blank lines, duplicates, any line ends", "Pad\n\r\nBass\rPad\r\n   \n", { "Bass", "Pad" } },
        { "trailing space is a key of its own", "Pad \nPad", { "Pad", "Pad " } },
        { "capitals, then small letters, then user keys", "user:0a\nbass\nBass\nZeta", { "Bass", "Zeta", "bass", "user:0a" } },
        { "empty file", "", {} },
    };

    for (const auto& row : rows)
    {
        file.replaceWithText (row.text);
        store.reload();
        EXPECT_EQ (store.getKeys(), row.keys) << row.what;
        EXPECT_FALSE (store.reload()) << row.what;
    }

    // A folder in the file's place reads as empty; a file over the cap too.
    file.replaceWithText ("Pad");
    EXPECT_TRUE (store.reload());
    file.deleteFile();
    file.createDirectory();
    EXPECT_TRUE (store.reload());
    EXPECT_TRUE (store.getKeys().isEmpty());
}

TEST (FavoritesStoreTest, ChangesKeepOtherInstancesKeysAndWriteTheFileAsSpecified)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("deeper").getChildFile ("favorites.txt");

    FavoritesStore here (file);
    FavoritesStore other (file);

    EXPECT_TRUE (here.setFavorite ("Pad", true));
    EXPECT_TRUE (other.setFavorite ("user:00ff", true));
    EXPECT_TRUE (here.setFavorite ("Bass", true));
    EXPECT_EQ (file.loadFileAsString(), "Bass\r\nPad\r\nuser:00ff");
    EXPECT_EQ (here.getKeys(), juce::StringArray ({ "Bass", "Pad", "user:00ff" }));

    EXPECT_TRUE (other.reload());
    EXPECT_EQ (other.getKeys(), here.getKeys());

    // Present key added again, absent key removed: file rewritten unchanged.
    EXPECT_TRUE (here.setFavorite ("Pad", true));
    EXPECT_TRUE (here.setFavorite ("Lead", false));
    EXPECT_EQ (file.loadFileAsString(), "Bass\r\nPad\r\nuser:00ff");

    for (const auto* key : { "Bass", "Pad", "user:00ff" })
        EXPECT_TRUE (here.setFavorite (key, false));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);
    EXPECT_TRUE (here.getKeys().isEmpty());
    EXPECT_TRUE (listNames (file.getParentDirectory()) == juce::StringArray ({ "favorites.txt" }));
}

// The editors reload once a second: an unchanged file is not opened, a file replaced whole is read
// again even when its size and modification time stayed the same.
TEST (FavoritesStoreTest, ReloadReadsOnlyAChangedFile)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("favorites.txt");
    file.replaceWithText ("Pad");
    FavoritesStore store (file);
    ASSERT_EQ (store.getKeys(), juce::StringArray ({ "Pad" }));

    EXPECT_EQ (countFileOpens (folder.get(), [&] { EXPECT_FALSE (store.reload()); }), 0);

    const auto time = file.getLastModificationTime();
    file.replaceWithText ("Sub");
    ASSERT_TRUE (file.setLastModificationTime (time));
    EXPECT_TRUE (store.reload());
    EXPECT_EQ (store.getKeys(), juce::StringArray ({ "Sub" }));

    // Gone, then a folder in its place: read as empty once, then left alone.
    file.deleteFile();
    EXPECT_TRUE (store.reload());
    EXPECT_FALSE (store.reload());
    file.createDirectory();
    EXPECT_FALSE (store.reload());
    EXPECT_TRUE (store.getKeys().isEmpty());
}

// A megabyte of short distinct lines, each twice: sorted and deduplicated in n log n (the quadratic
// removal froze the editor for tens of seconds on such a file).
TEST (FavoritesStoreTest, LargeFilesParseToSortedDistinctKeys)
{
    constexpr int count = 200000;
    juce::StringArray lines;
    for (int i = count; --i >= 0;)
        lines.add (juce::String::toHexString (i).paddedLeft ('0', 5));
    const auto text = lines.joinIntoString ("\n") + "\r\n \r\n" + lines.joinIntoString ("\r");

    const auto keys = vorn::favorites::parseFavoriteKeys (text);
    ASSERT_EQ (keys.size(), count);
    EXPECT_TRUE (std::is_sorted (keys.begin(), keys.end()));
    EXPECT_TRUE (std::adjacent_find (keys.begin(), keys.end()) == keys.end());
    EXPECT_TRUE (vorn::favorites::sortedKeysContain (keys, "0002a"));
    EXPECT_FALSE (vorn::favorites::sortedKeysContain (keys, "0002A"));
}

TEST (FavoritesStoreTest, AFileThatCannotBeReadWholeIsNeverReplaced)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("favorites.txt");

    // Over the read cap.
    std::string big;
    for (int i = 0; big.size() <= FavoritesStore::maxFileBytes; ++i)
        big += "Preset number " + std::to_string (i) + "\r\n";
    file.replaceWithData (big.data(), big.size());
    const auto before = readAll (file);

    FavoritesStore store (file);
    EXPECT_TRUE (store.getKeys().isEmpty());
    EXPECT_FALSE (store.setFavorite ("Pad", true));
    EXPECT_EQ (readAll (file), before);
    EXPECT_TRUE (store.getKeys().isEmpty());

    // A folder where the file should be: nothing written, false.
    const auto blocked = folder.get().getChildFile ("blocked.txt");
    blocked.createDirectory();
    FavoritesStore blockedStore (blocked);
    EXPECT_FALSE (blockedStore.setFavorite ("Pad", true));
    EXPECT_TRUE (blocked.isDirectory());
}

} // namespace
