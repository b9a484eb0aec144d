/*
 * Checks that writeFileSafely either replaces a file whole or leaves it as it was, with no
 * temporary file left after a failure. The plain cases run in this process on a temporary folder.
 * A full disk and a read-only mount need file systems of their own, so the last test starts this
 * same program again under unshare and passes it two mount paths in a flag. A static initialiser
 * registers the mount test only where that flag is present, and the parent judges the child by its
 * exit code and output.
 */
#include "library/SafeFileWriter.h"

#include "LibraryTestSupport.h"
#include "../updates/ChildProcessSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
using librarytest::listNames;
using librarytest::readAll;

// A repeatable pattern, so a failed comparison can be reproduced. The seed shifts every byte: seed
// 1 begins 1, 32, 63 and seed 2 begins 2, 33, 64, so old and new content differ from the first
// byte.
juce::MemoryBlock makeBlock (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = (char) ((i * 31 + (size_t) seed) & 0xff);
    return block;
}

// A leftover is recognised by "_temp" in its name, so no file a test makes itself may contain that
// text.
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
    // getSize also gives 0 for a missing file, so the size alone would not show that the file was
    // kept.
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    // The exact listing covers all the writes above: no temporary file remains, and the refused
    // fresh.vorn was not made.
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
    // The missing folder "sub" would have to be created inside a regular file, which cannot work.
    EXPECT_FALSE (writeFileSafely (plainFile.getChildFile ("sub").getChildFile ("target.vorn"), replacement));
    EXPECT_EQ (readAll (plainFile), original);

    // A read-only target (root would pass an access check; the read-only mark still counts).
    const auto readOnly = folder.get().getChildFile ("locked.vorn");
    ASSERT_TRUE (readOnly.replaceWithData (original.getData(), original.getSize()));
    ASSERT_TRUE (readOnly.setReadOnly (true));
    // On POSIX systems a rename over a file needs write access to the folder, not to the file, so
    // replacing by rename would get past the mark unless the writer looks at it.
    EXPECT_FALSE (writeFileSafely (readOnly, replacement));
    EXPECT_EQ (readAll (readOnly), original);

    // A folder in the target's place.
    const auto folderTarget = folder.get().getChildFile ("folder.vorn");
    ASSERT_TRUE (folderTarget.createDirectory().wasOk());
    // The folder is empty, so a writer that deleted the target before moving the new file in would
    // succeed in removing it.
    EXPECT_FALSE (writeFileSafely (folderTarget, replacement));
    EXPECT_TRUE (folderTarget.isDirectory());

    EXPECT_FALSE (hasTemporaryFile (folder.get()));
    readOnly.setReadOnly (false);
}

// Runs inside a private mount namespace (see below): a full 256 KiB tmpfs and a read-only one.
const std::string mountsFlag = "--tindrel-safe-write-mounts=";

// Registered by hand instead of with TEST, because it needs two paths and must not appear in a
// normal run. It expects "full" to be a small, writable file system and "readOnly" to hold a
// target.vorn already.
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
        // Written before the filler, while there is still room for it.
        ASSERT_TRUE (target.replaceWithData (original.getData(), original.getSize()));

        // Fill the file system, then leave it with no room or with a little room (a short write).
        const auto filler = full.getChildFile ("filler");
        {
            std::FILE* out = std::fopen (filler.getFullPathName().toRawUTF8(), "wb");
            ASSERT_NE (out, nullptr);
            // Without a buffer, fwrite reports the full disk at the chunk that no longer fits.
            // With one, the failure could stay hidden until fclose.
            std::setvbuf (out, nullptr, _IONBF, 0);
            const std::vector<char> chunk (4096, 'x');
            // Ends only when the file system is full, so it has to run on the small mount: 256 KiB
            // is 64 chunks of 4096 bytes, and the target already takes part of that.
            while (std::fwrite (chunk.data(), 1, chunk.size(), out) == chunk.size()) {}
            std::fclose (out);
        }

        // No room comes first, as the filler is only ever shortened. The 8192 bytes freed in the
        // second round let a write of 65536 bytes begin but not finish.
        for (const juce::int64 room : { (juce::int64) 0, (juce::int64) 8192 })
        {
            SCOPED_TRACE (room);
            if (room > 0)
                ASSERT_EQ (::truncate (filler.getFullPathName().toRawUTF8(), filler.getSize() - room), 0);

            EXPECT_FALSE (writeFileSafely (target, makeBlock (65536, 4)));
            EXPECT_EQ (readAll (target), original);
            EXPECT_FALSE (hasTemporaryFile (full));
        }

        const auto locked = readOnly.getChildFile ("target.vorn");
        const auto before = readAll (locked);
        // If the file were missing or empty, the comparison after the refused write would prove
        // nothing.
        ASSERT_GT (before.getSize(), 0u);
        EXPECT_FALSE (writeFileSafely (locked, makeBlock (100, 5)));
        EXPECT_FALSE (writeFileSafely (readOnly.getChildFile ("new.vorn"), makeBlock (100, 5)));
        EXPECT_EQ (readAll (locked), before);
        EXPECT_FALSE (hasTemporaryFile (readOnly));
    }

private:
    juce::File full, readOnly;
};

// Runs before main, because gtest takes registrations only before the tests start; the flag is
// therefore looked up without main's arguments. The factory captures the paths by value, since it
// is called long after this lambda has returned.
[[maybe_unused]] const bool mountsHelperRegistered = []
{
    const auto value = juce::String (vorn::updates::test::findCommandLineValue (mountsFlag));
    if (value.isEmpty())
        return false;

    // The paths are split at the first colon, so the first one must not contain any.
    const auto full = juce::File (value.upToFirstOccurrenceOf (":", false, false));
    const auto readOnly = juce::File (value.fromFirstOccurrenceOf (":", false, false));
    ::testing::RegisterTest ("SafeWriteHelperProcess", "OnMounts", nullptr, nullptr, __FILE__, __LINE__,
                             [full, readOnly]() -> ::testing::Test* { return new SafeWriteOnMounts (full, readOnly); });
    return true;
}();

TEST (SafeFileWriterTest, FullDiskAndReadOnlyMountLeaveTheTargetUnchanged)
{
    const auto unshare = vorn::updates::test::findProgram ("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare program: a full disk and a read-only mount need a private mount namespace";

    const librarytest::TemporaryFolder folder;
    const auto full = folder.get().getChildFile ("full");
    const auto readOnly = folder.get().getChildFile ("readonly");
    ASSERT_TRUE (full.createDirectory().wasOk());
    ASSERT_TRUE (readOnly.createDirectory().wasOk());

    // Private mounts vanish with the namespace; as root, permissions would not stop a write, so the
    // read-only case is a read-only mount.
    const juce::String script =
        "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77; "
        "mount -t tmpfs -o size=256k tmpfs \"$2\" || exit 77; "
        "printf 'original sound' > \"$2/target.vorn\" && mount -o remount,ro \"$2\" || exit 77; "
        "exec \"$3\" --gtest_filter=SafeWriteHelperProcess.OnMounts \"$4\"";

    // The second "sh" is the script's $0; the two folders, this program and the flag follow as $1
    // to $4. exec replaces the shell, so the exit code is the test program's own, while 77 is kept
    // for mounts that could not be set up.
    const auto result = vorn::updates::test::runProgram (
        { unshare, "--mount", "--propagation", "private", "sh", "-c", script, "sh", full.getFullPathName(),
          readOnly.getFullPathName(), vorn::updates::test::getTestProgramPath(),
          juce::String (mountsFlag) + full.getFullPathName() + ":" + readOnly.getFullPathName() },
        60000);

    ASSERT_TRUE (result.started && result.finished) << result.output;
    // A failure whose output never names the helper test happened before that test began, for
    // instance when unshare was refused, so it counts as a skip. A failure that names it goes on
    // to the checks below.
    if (result.exitCode == 77 || (result.exitCode != 0 && ! result.output.contains ("SafeWriteHelperProcess")))
        GTEST_SKIP() << "private mounts are not allowed here: " << result.output;

    EXPECT_EQ (result.exitCode, 0u) << result.output;
    // A run whose filter matches no test can also end with 0, so the output has to show that one
    // test passed.
    EXPECT_TRUE (result.output.contains ("[  PASSED  ] 1 test")) << result.output;
}

} // namespace
