/*
 * Exercises reading a whole file into memory under a size cap, and taking a stamp of its size and
 * modification time. Only regular files count, including those reached through a link; folders and
 * FIFOs are turned away without blocking. The tests build one example of each kind in a temporary
 * folder and look at the result code, the output block and the stamp together.
 */
#include "engine/state/RegularFileReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Owns a temporary folder for one test. The random part of its name keeps parallel runs apart.
class ReaderFolder
{
public:
    ReaderFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tindrel-reader-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }
    // False means links are not followed, so deleting removes the links themselves and not what
    // they point to.
    ~ReaderFolder() { folder.deleteRecursively (false); }

    juce::File file (const char* name, size_t bytes) const
    {
        const auto f = folder.getChildFile (name);
        juce::MemoryBlock block (bytes, true);
        // (JUCE deletes the file when asked to replace it with no data.)
        if (bytes == 0)
            f.create();
        else
            f.replaceWithData (block.getData(), block.getSize());
        return f;
    }

    juce::File folder;
};

TEST (RegularFileReaderTest, ReadsRegularFilesWithinTheCapAndRefusesEverythingElse)
{
    const ReaderFolder dir;
    const auto exact = dir.file ("exact.bin", 100);
    const auto empty = dir.file ("empty.bin", 0);
    const auto link = dir.folder.getChildFile ("link.bin");
    ASSERT_EQ (::symlink (exact.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    const auto dangling = dir.folder.getChildFile ("dangling.bin");
    // symlink does not look at its target, so creating a link to nothing succeeds.
    ASSERT_EQ (::symlink ("missing-target", dangling.getFullPathName().toRawUTF8()), 0);
    // A FIFO with no writer: a blocking open or read would hang the test here.
    const auto fifo = dir.folder.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The cap is the largest size allowed, inclusive: 100 bytes pass with cap 100 and fail with
    // 99. The last field is the size the output must have afterwards. The folder row has a
    // generous cap so that its kind, not its size, is the reason for refusal.
    struct Case { const char* what; juce::File file; size_t cap; FileReadResult expected; size_t bytes; };
    const Case cases[] = {
        { "exactly the cap", exact, 100, FileReadResult::read, 100 },
        { "one byte over the cap", exact, 99, FileReadResult::tooLarge, 0 },
        { "empty file", empty, 10, FileReadResult::read, 0 },
        { "link to a regular file", link, 100, FileReadResult::read, 100 },
        { "dangling link", dangling, 100, FileReadResult::cannotOpen, 0 },
        { "missing file", dir.folder.getChildFile ("none"), 100, FileReadResult::cannotOpen, 0 },
        { "folder", dir.folder, 1 << 20, FileReadResult::notRegular, 0 },
        { "FIFO", fifo, 100, FileReadResult::notRegular, 0 },
        { "empty path", juce::File(), 100, FileReadResult::cannotOpen, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both outputs start with values no result would give. A refusal empties the block, hence
        // the expected size of 0, but leaves the stamp at -1.
        juce::MemoryBlock out ("stale", 5);
        FileStamp stamp { -1, -1 };
        EXPECT_EQ (readRegularFile (c.file, c.cap, out, &stamp), c.expected);
        EXPECT_EQ (out.getSize(), c.bytes);
        if (c.expected == FileReadResult::read)
            EXPECT_EQ (stamp.size, (juce::int64) c.bytes);
        else
            EXPECT_EQ (stamp, (FileStamp { -1, -1 })) << "a refusal leaves the stamp alone";
    }
}

TEST (RegularFileReaderTest, StampsOnlyRegularFilesInMilliseconds)
{
    const ReaderFolder dir;
    const auto f = dir.file ("stamped.bin", 42);
    // A time with a fraction of a second: the stamp keeps the milliseconds.
    const timespec times[2] = { { 1700000000, 250000000 }, { 1700000000, 250000000 } };
    // The first entry is the access time and the second the modification time. 1700000000 s plus
    // 250000000 ns is 1700000000250 ms, the value expected below.
    ASSERT_EQ (::utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, 0), 0);

    const auto stamp = stampRegularFile (f);
    ASSERT_TRUE (stamp.has_value());
    EXPECT_EQ (stamp->size, 42);
    EXPECT_EQ (stamp->modificationTimeMs, 1700000000250);

    // A folder or missing file gives no stamp at all, which cannot be confused with that of an
    // empty file.
    EXPECT_FALSE (stampRegularFile (dir.folder).has_value());
    EXPECT_FALSE (stampRegularFile (dir.folder.getChildFile ("none")).has_value());
}
} // namespace
