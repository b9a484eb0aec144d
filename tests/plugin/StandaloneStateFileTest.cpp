/*
 * Loads and saves a processor's state through files in a temporary folder and checks both the
 * returned result and the processor itself. The first test feeds the loader a row of bad paths and
 * uses two revision counters as evidence that the sound was left alone. The second sends one
 * setting from a processor through a file into a fresh processor, then tries to save where no file
 * can be made.
 */
#include "plugin/StandaloneStateFile.h"

#include "engine/VornProcessor.h"
#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using librarytest::TemporaryFolder;

const juce::String stateReadFailure = "Could not read the state file (missing, unreadable, or over 2 MiB). The sound was not changed.";

TEST (StandaloneStateFileTest, FilesThatCannotBeReadOrAreRefusedLeaveTheSoundUnchanged)
{
    const TemporaryFolder folder;
    const auto path = [&folder] (const char* name) { return folder.get().getChildFile (name); };

    // A FIFO with no writer and a link to /dev/zero: reading either with plain file calls never ends.
    ASSERT_EQ (::mkfifo (path ("fifo").getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("/dev/zero", path ("zero").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (path ("big").create());
    // One byte over 2 MiB (2 * 1048576 + 1), so the size limit is tested at its edge; truncate
    // extends the file without writing that data.
    ASSERT_EQ (::truncate (path ("big").getFullPathName().toRawUTF8(), 2097153), 0);
    ASSERT_TRUE (path ("empty").create());
    ASSERT_TRUE (path ("text").replaceWithText ("not a state"));
    ASSERT_TRUE (path ("folder").createDirectory().wasOk());

    struct Row { const char* name; juce::String status; };
    // An empty file counts as unreadable, while "text" is read and then refused for its content,
    // hence its different message. Nothing creates "missing".
    const Row rows[] = {
        { "fifo", stateReadFailure },
        { "zero", stateReadFailure },
        { "big", stateReadFailure },
        { "empty", stateReadFailure },
        { "folder", stateReadFailure },
        { "missing", stateReadFailure },
        { "text", "Invalid or incompatible state file. The sound was not changed." },
    };

    VornProcessor processor;
    // Taken once, before the loop: the rows share one processor, so each failed load must leave
    // both counters at these starting values.
    const int states = processor.stateRevision.load(), loads = processor.loadRevision.load();
    for (const auto& row : rows)
    {
        const auto result = loadStateFile (processor, path (row.name));
        EXPECT_FALSE (result.done) << row.name;
        EXPECT_EQ (result.status, row.status) << row.name;
        EXPECT_EQ (processor.stateRevision.load(), states) << row.name;
        EXPECT_EQ (processor.loadRevision.load(), loads) << row.name;
    }
}

TEST (StandaloneStateFileTest, SavedStateLoadsBackWithItsInstanceSettings)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("state");

    VornProcessor saved;
    saved.uiScale.exchange (115);
    const auto result = saveStateFile (saved, file);
    EXPECT_TRUE (result.done);
    EXPECT_EQ (result.status, "State saved.");

    VornProcessor loaded;
    const int loads = loaded.loadRevision.load();
    const auto loadResult = loadStateFile (loaded, file);
    EXPECT_TRUE (loadResult.done);
    EXPECT_EQ (loadResult.status, "State loaded.");
    // One successful load raises the counter by exactly one.
    EXPECT_EQ (loaded.loadRevision.load(), loads + 1);
    EXPECT_EQ (loaded.uiScale.load(), 115);

    // A place that cannot be written: told, nothing there.
    const auto blocked = folder.get().getChildFile ("state").getChildFile ("inside a file");
    const auto failure = saveStateFile (saved, blocked);
    EXPECT_FALSE (failure.done);
    EXPECT_EQ (failure.status, "Could not save the state. The file was not changed.");
    EXPECT_FALSE (blocked.exists());
}

} // namespace
