#include "userfiles/SafeFileWriter.h"
#include "userfiles/TemporaryFileClaim.h"

#include "library/FavoritesStore.h"
#include "library/UserPresetLibrary.h"

#include "PrivateMountSupport.h"
#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using librarytest::listNames;
using librarytest::readAll;

juce::MemoryBlock makeBlock (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = (char) ((i * 31 + (size_t) seed) & 0xff);
    return block;
}

bool hasTemporaryFile (const juce::File& folder)
{
    for (const auto& name : listNames (folder))
        if (name.contains ("_temp"))
            return true;
    return false;
}

TEST (SafeFileWriterTest, CreatesReplacesWholeAndRefusesAnEmptyBlock)
{
    const librarytest::TemporaryFolder folder;
    const auto target = folder.get().getChildFile ("sound.vorn");

    // New target.
    const auto longer = makeBlock (100000, 1);
    ASSERT_TRUE (writeFileSafely (target, longer));
    EXPECT_EQ (readAll (target), longer);

    // Replaced whole: no tail of the longer content survives.
    const auto shorter = makeBlock (10, 2);
    ASSERT_TRUE (writeFileSafely (target, shorter));
    EXPECT_EQ (readAll (target), shorter);

    // Empty block: nothing created, nothing changed.
    const auto fresh = folder.get().getChildFile ("fresh.vorn");
    EXPECT_FALSE (writeFileSafely (fresh, {}));
    EXPECT_FALSE (writeFileSafely (target, {}));
    EXPECT_FALSE (fresh.exists());
    EXPECT_EQ (readAll (target), shorter);

    // Allowed empty content empties the file and keeps it.
    EXPECT_TRUE (writeFileSafely (target, {}, EmptyContent::allow));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    EXPECT_EQ (listNames (folder.get()), juce::StringArray ({ "sound.vorn" }));
}

TEST (SafeFileWriterTest, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    const librarytest::TemporaryFolder folder;
    const auto original = makeBlock (3000, 7);
    const auto replacement = makeBlock (5000, 8);

    // A parent path that runs through a regular file.
    const auto plainFile = folder.get().getChildFile ("plain.txt");
    ASSERT_TRUE (plainFile.replaceWithData (original.getData(), original.getSize()));
    EXPECT_FALSE (writeFileSafely (plainFile.getChildFile ("sub").getChildFile ("target.vorn"), replacement));
    EXPECT_EQ (readAll (plainFile), original);

    // A read-only target (root would pass an access check; the read-only mark still counts).
    const auto readOnly = folder.get().getChildFile ("locked.vorn");
    ASSERT_TRUE (readOnly.replaceWithData (original.getData(), original.getSize()));
    ASSERT_TRUE (readOnly.setReadOnly (true));
    EXPECT_FALSE (writeFileSafely (readOnly, replacement));
    EXPECT_EQ (readAll (readOnly), original);

    // A folder in the target's place.
    const auto folderTarget = folder.get().getChildFile ("folder.vorn");
    ASSERT_TRUE (folderTarget.createDirectory().wasOk());
    EXPECT_FALSE (writeFileSafely (folderTarget, replacement));
    EXPECT_TRUE (folderTarget.isDirectory());

    EXPECT_FALSE (hasTemporaryFile (folder.get()));
    readOnly.setReadOnly (false);
}

// A target that is a symbolic link (a dotfiles folder's favorites) stays a link and its real file is
// written; an existing file keeps its mode.
TEST (SafeFileWriterTest, WritesThroughLinksAndKeepsTheMode)
{
    struct Case
    {
        const char* name;
        mode_t mode;
        juce::String linkText; // empty: the target is the file itself
    };

    const Case cases[] = {
        { "private file", 0600, {} },
        { "group-readable file", 0640, {} },
        { "relative link", 0604, "dotfiles/real.txt" },
        { "link to a link", 0644, "second-link" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const librarytest::TemporaryFolder folder;
        const auto real = folder.get().getChildFile ("dotfiles/real.txt");
        ASSERT_TRUE (real.getParentDirectory().createDirectory().wasOk());
        const auto original = makeBlock (50, 1);
        ASSERT_TRUE (real.replaceWithData (original.getData(), original.getSize()));
        ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), c.mode), 0);

        auto target = real;

        if (c.linkText.isNotEmpty())
        {
            target = folder.get().getChildFile ("favorites.txt");
            ASSERT_EQ (::symlink ("dotfiles/real.txt", folder.get().getChildFile ("second-link").getFullPathName().toRawUTF8()), 0);
            ASSERT_EQ (::symlink (c.linkText.toRawUTF8(), target.getFullPathName().toRawUTF8()), 0);
        }

        const auto replacement = makeBlock (70, 2);
        ASSERT_TRUE (writeFileSafely (target, replacement));
        EXPECT_EQ (readAll (real), replacement);
        EXPECT_EQ (target.isSymbolicLink(), c.linkText.isNotEmpty());

        struct stat info {};
        ASSERT_EQ (::lstat (real.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISREG (info.st_mode));
        EXPECT_EQ (info.st_mode & 07777, c.mode);
        EXPECT_FALSE (hasTemporaryFile (folder.get()) || hasTemporaryFile (real.getParentDirectory()));
    }
}

// A link that leads nowhere it can end (a loop) is refused and nothing is created.
TEST (SafeFileWriterTest, ALinkLoopIsRefused)
{
    const librarytest::TemporaryFolder folder;
    const auto target = folder.get().getChildFile ("loop.vorn");
    ASSERT_EQ (::symlink ("loop.vorn", target.getFullPathName().toRawUTF8()), 0);

    EXPECT_FALSE (writeFileSafely (target, makeBlock (10, 1)));
    EXPECT_TRUE (target.isSymbolicLink());
    EXPECT_EQ (listNames (folder.get()), juce::StringArray ({ "loop.vorn" }));
}

// A temporary name that is taken, by another writer's file or by a link that leads nowhere, is left
// to its owner: the claim takes the next name and never follows or removes what stands there.
TEST (SafeFileWriterTest, AClaimLeavesATakenNameToItsOwner)
{
    constexpr juce::int64 seed = 1234;

    for (const bool takenByLink : { false, true })
    {
        SCOPED_TRACE (takenByLink ? "dangling link" : "another writer's file");
        const librarytest::TemporaryFolder folder;
        const auto target = folder.get().getChildFile ("sound.vorn");
        juce::Random names (seed);
        const auto taken = TemporaryFileClaim::makeCandidate (target, names.nextInt());
        const auto linkTarget = folder.get().getChildFile ("elsewhere.vorn");

        if (takenByLink)
            ASSERT_EQ (::symlink (linkTarget.getFullPathName().toRawUTF8(), taken.getFullPathName().toRawUTF8()), 0);
        else
            ASSERT_TRUE (taken.replaceWithText ("another writer"));

        juce::File claimed;
        {
            juce::Random random (seed);
            TemporaryFileClaim claim (target, random);
            ASSERT_TRUE (claim.isValid());
            claimed = claim.getFile();
            EXPECT_NE (claimed, taken);
            EXPECT_EQ (claimed, TemporaryFileClaim::makeCandidate (target, names.nextInt()));
            EXPECT_TRUE (claimed.existsAsFile());
        }

        EXPECT_FALSE (claimed.exists()); // a claim that was not moved over its target goes
        EXPECT_FALSE (linkTarget.exists());
        if (takenByLink)
            EXPECT_TRUE (taken.isSymbolicLink());
        else
            EXPECT_EQ (taken.loadFileAsString(), "another writer");
    }
}

// Runs inside a private mount namespace: a full 256 KiB tmpfs and a read-only one.
const std::string mountsFlag = "--tindrel-safe-write-mounts=";

class SafeWriteOnMounts final : public ::testing::Test
{
public:
    SafeWriteOnMounts (juce::File fullFolder, juce::File readOnlyFolder)
        : full (std::move (fullFolder)), readOnly (std::move (readOnlyFolder))
    {
    }

    void TestBody() override
    {
        const auto original = makeBlock (3000, 3);
        const auto target = full.getChildFile ("target.vorn");
        ASSERT_TRUE (target.replaceWithData (original.getData(), original.getSize()));
        ASSERT_EQ (::symlink ("target.vorn", full.getChildFile ("link.vorn").getFullPathName().toRawUTF8()), 0);
        const auto favoritesFile = full.getChildFile ("favorites.txt");
        ASSERT_TRUE (favoritesFile.replaceWithText ("Pad"));
        FavoritesStore favorites (favoritesFile);
        UserPresetLibrary presets (full.getChildFile ("presets"));
        ASSERT_TRUE (full.getChildFile ("presets").createDirectory().wasOk());
        const auto sound = librarytest::makeSoundState();

        // Fill the file system, then leave it with no room or with a little room (a short write).
        const auto filler = userfilestest::fillFileSystem (full);

        for (const juce::int64 room : { (juce::int64) 0, (juce::int64) 8192 })
        {
            SCOPED_TRACE (room);
            if (room > 0)
                ASSERT_EQ (::truncate (filler.getFullPathName().toRawUTF8(), filler.getSize() - room), 0);

            for (const char* name : { "target.vorn", "link.vorn" })
                EXPECT_FALSE (writeFileSafely (full.getChildFile (name), makeBlock (65536, 4))) << name;

            EXPECT_EQ (readAll (target), original);
            EXPECT_TRUE (full.getChildFile ("link.vorn").isSymbolicLink());

            // What the user is told: the callers' status texts (a star needs a few bytes only).
            UserPresetInfo saved;
            EXPECT_EQ (presets.saveNew (sound, "Pad", "", "", saved), "Could not save the preset. Your existing sounds are unchanged.");
            if (room == 0)
            {
                EXPECT_FALSE (favorites.setFavorite ("Bass", true)); // "Could not save favorites. Check folder access."
                EXPECT_EQ (favoritesFile.loadFileAsString(), "Pad");
            }
            EXPECT_FALSE (hasTemporaryFile (full));
        }

        // A read-only folder: neither a new file nor a replacement.
        const auto locked = readOnly.getChildFile ("target.vorn");
        const auto before = readAll (locked);
        ASSERT_GT (before.getSize(), 0u);
        EXPECT_FALSE (writeFileSafely (locked, makeBlock (100, 5)));
        EXPECT_FALSE (writeFileSafely (readOnly.getChildFile ("new.vorn"), makeBlock (100, 5)));
        EXPECT_EQ (readAll (locked), before);
        EXPECT_FALSE (hasTemporaryFile (readOnly));
    }

private:
    juce::File full, readOnly;
};

[[maybe_unused]] const bool mountsHelperRegistered = []
{
    const auto value = juce::String (vorn::updates::test::findCommandLineValue (mountsFlag));
    if (value.isEmpty())
        return false;

    const auto full = juce::File (value.upToFirstOccurrenceOf (":", false, false));
    const auto readOnly = juce::File (value.fromFirstOccurrenceOf (":", false, false));
    ::testing::RegisterTest ("SafeWriteHelperProcess", "OnMounts", nullptr, nullptr, __FILE__, __LINE__,
                             [full, readOnly]() -> ::testing::Test* { return new SafeWriteOnMounts (full, readOnly); });
    return true;
}();

TEST (SafeFileWriterTest, FullDiskAndReadOnlyFolderLeaveTheTargetUnchanged)
{
    const librarytest::TemporaryFolder folder;
    const auto full = folder.get().getChildFile ("full");
    const auto readOnly = folder.get().getChildFile ("readonly");
    ASSERT_TRUE (full.createDirectory().wasOk());
    ASSERT_TRUE (readOnly.createDirectory().wasOk());

    // As root, permissions would not stop a write, so the read-only folder is a read-only mount.
    const auto run = userfilestest::runInPrivateMounts (
        "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77; "
        "mount -t tmpfs -o size=256k tmpfs \"$2\" || exit 77; "
        "printf 'original sound' > \"$2/target.vorn\" && mount -o remount,ro \"$2\" || exit 77",
        { full.getFullPathName(), readOnly.getFullPathName() }, "SafeWriteHelperProcess.OnMounts",
        juce::String (mountsFlag) + full.getFullPathName() + ":" + readOnly.getFullPathName());

    if (! run.allowed)
        GTEST_SKIP() << run.skipReason;

    ASSERT_TRUE (run.result.started && run.result.finished) << run.result.output;
    EXPECT_EQ (run.result.exitCode, 0u) << run.result.output;
    EXPECT_TRUE (run.result.output.contains ("[  PASSED  ] 1 test")) << run.result.output;
}

} // namespace
