/*
 * Runs the saving and loading of modulation presets on real files, with the chosen file and the
 * current sound passed in by hand. The fixture empties the preset folder around every test, so a
 * listing of its names shows what a call left behind. For the lock test the program starts itself
 * a second time: a command-line flag makes that child register one more test, which takes the
 * named lock, prints a marker and holds on while the parent tries to save.
 */
#include "userfiles/CrossProcessLock.h"
#include "workshops/ModulationPresetFiles.h"

#include "ModulationPresetTestSupport.h"
#include "../updates/ChildProcessSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// The dialog's result handling, called directly with what the dialog would have bound, in the
// temporary home folder's Documents.

namespace
{
using namespace modpresettest;
using vorn::updates::test::findCommandLineValue;
using vorn::updates::test::getTestProgramPath;
namespace messages = ModulationPresetMessages;

// Has to stay above helperRegistered: both are initialised at start-up in the order they are
// written, and the registration reads this string.
const std::string holdFlag = "--tindrel-hold-modulation-lock=";
const char* const heldMarker = "TINDREL-MODULATION-LOCK-HELD";

// Runs in the child process as its one selected test and holds the lock whose name the parent
// passed.
class HelperTest final : public ::testing::Test
{
public:
    explicit HelperTest (juce::String lockName) : name (std::move (lockName)) {}
    void TestBody() override
    {
        CrossProcessLock lock (name);
        // A wait of 0 fails at once if the lock is already taken, and the marker is then not
        // printed.
        ASSERT_TRUE (lock.enter (0));
        // std::endl flushes, which matters because the output goes to a pipe: a marker left in the
        // buffer would reach the parent only after the sleep.
        std::cout << heldMarker << std::endl;
        // Two seconds outlast the parent's save attempt, which is expected to wait at least 900 ms
        // before it gives up.
        std::this_thread::sleep_for (std::chrono::seconds (2));
    }

private:
    juce::String name;
};

// The variable exists for its initialiser, which runs before main and so registers the helper
// before the tests are started. In a run without the flag the name is empty and nothing is
// registered. The factory captures the name by value because it is called long after this lambda
// has returned.
[[maybe_unused]] const bool helperRegistered = []
{
    if (const auto name = juce::String (findCommandLineValue (holdFlag)); name.isNotEmpty())
        ::testing::RegisterTest ("ModulationHelperProcess", "HoldsTheLock", nullptr, nullptr, __FILE__, __LINE__,
                                 [name]() -> ::testing::Test* { return new HelperTest (name); });
    return true;
}();

class ModulationPresetFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = getModulationPresetFolder();
        ASSERT_TRUE (folder.getFullPathName().startsWith (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName()));
        // Leftovers of an earlier run would break the exact folder listings and turn a first save
        // into a name clash.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // The default revision 7 is the one most tests also pass as current. A test makes a context
    // stale by passing another number to the handler.
    static ModulationPresetDialogContext saving (int source, int revision = 7)
    {
        return { source, revision, true, makeValidSnapshot (source).toXml (source), getModulationPresetExtension (source) };
    }

    static ModulationPresetDialogContext loading (int source, int revision = 7)
    {
        return { source, revision, false, {}, getModulationPresetExtension (source) };
    }

    /** Every name in the folder, hidden files included. */
    juce::StringArray listFolder() const
    {
        juce::StringArray names;
        // Subfolders are listed by name but not entered, so a file inside one does not show up.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        // A directory is read in no fixed order, so the names are sorted before they are compared.
        names.sort (false);
        return names;
    }

    juce::File folder;
};

TEST_F (ModulationPresetFilesTest, SavingUntitledTwiceRefusesTheSecondAndKeepsTheFirst)
{
    const auto context = saving (0);
    // The arguments after the context are the current source and revision. The chosen .txt ending
    // is replaced by the source's own, which is why the file looked for below is Untitled.vornlfo.
    auto first = handleModulationPresetChoice (context, 0, 7, folder.getChildFile ("Untitled.txt"));
    EXPECT_EQ (first.message, "");
    EXPECT_FALSE (first.loaded.has_value());

    const auto file = folder.getChildFile ("Untitled.vornlfo");
    ASSERT_TRUE (file.existsAsFile());
    // Comparing the whole listing also catches a temporary file left beside the preset.
    EXPECT_EQ (listFolder(), juce::StringArray ({ "Untitled.vornlfo" }));

    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));
    const auto expected = context.preset.createXml()->toString();
    EXPECT_EQ (before.toString(), expected);
    EXPECT_TRUE (expected.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // A different preset under the same name changes nothing.
    const auto second = handleModulationPresetChoice (saving (0, 3), 0, 3, folder.getChildFile ("Untitled"));
    EXPECT_EQ (second.message, messages::nameExists);
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    EXPECT_EQ (listFolder(), juce::StringArray ({ "Untitled.vornlfo" }));

    // The saved file loads back into another LFO.
    const auto loaded = handleModulationPresetChoice (loading (2), 2, 7, file);
    EXPECT_EQ (loaded.message, "");
    ASSERT_TRUE (loaded.loaded.has_value());
    EXPECT_EQ (*loaded.loaded, makeValidSnapshot (0));
}

TEST_F (ModulationPresetFilesTest, SizeLimitIsExactlySixtyFourKibibytes)
{
    const auto text = presetText (makeValidSnapshot (6).toXml (6));
    const auto root = text.find ("<VornModulation");
    // The 7 is the length of the comment marks, 4 for the opening and 3 for the closing, so the
    // comment is exactly as long as the space left below the limit.
    const std::string comment = "<!--" + std::string (maxModulationPresetBytes - text.size() - 7, 'x') + "-->";

    const auto atLimit = folder.getChildFile ("limit.vornamp");
    auto padded = text;
    // A comment between the XML declaration and the root element is legal and carries no data, so
    // the size is all that changes.
    padded.insert (root, comment);
    ASSERT_EQ (padded.size(), maxModulationPresetBytes);
    ASSERT_TRUE (atLimit.replaceWithData (padded.data(), padded.size()));

    ModulationSnapshot out;
    EXPECT_EQ (loadModulationPresetFile (atLimit, 6, out), "");
    EXPECT_EQ (out, makeValidSnapshot (6));

    const auto overLimit = folder.getChildFile ("over.vornamp");
    padded.insert (root, " ");
    ASSERT_EQ (padded.size(), maxModulationPresetBytes + 1);
    ASSERT_TRUE (overLimit.replaceWithData (padded.data(), padded.size()));

    // With the sentinel in place, a load that fails halfway and has already written something is
    // noticed.
    out = makeSentinel();
    EXPECT_EQ (loadModulationPresetFile (overLimit, 6, out), messages::tooLarge);
    EXPECT_EQ (out, makeSentinel());
    EXPECT_EQ (handleModulationPresetChoice (loading (6), 6, 7, overLimit).message, messages::tooLarge);
}

TEST_F (ModulationPresetFilesTest, FifosDevicesAndExternalEntitiesAreRefusedPromptly)
{
    const auto fifo = folder.getChildFile ("pipe.vornlfo");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. A
    // loader that simply opened the file would hang.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto zero = folder.getChildFile ("zero.vornlfo");
    // Reading /dev/zero never reaches an end, so a loader that read until the end of the file
    // would not return.
    ASSERT_EQ (::symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);

    const auto system = folder.getChildFile ("system.vornlfo");
    const auto text = presetText (makeValidSnapshot (0).toXml (0));
    const auto withDoctype = juce::String (text).replace ("<VornModulation", "<!DOCTYPE VornModulation SYSTEM \"/dev/zero\">\r\n<VornModulation");
    ASSERT_TRUE (system.replaceWithText (withDoctype, false, false, "\r\n"));

    // The list also holds the folder itself and a name that does not exist. All five get the same
    // message and leave the output as it was.
    for (const auto& file : { fifo, zero, system, folder, folder.getChildFile ("missing.vornlfo") })
    {
        auto out = makeSentinel();
        EXPECT_EQ (loadModulationPresetFile (file, 0, out), messages::invalid) << file.getFileName();
        EXPECT_EQ (out, makeSentinel()) << file.getFileName();
    }
}

TEST_F (ModulationPresetFilesTest, TheKindInsideDecidesNotTheExtension)
{
    const auto sequence = folder.getChildFile ("steps.vornseq");
    ASSERT_EQ (saveModulationPresetFile (sequence, makeValidSnapshot (3).toXml (3)), "");
    const auto intoLfo = handleModulationPresetChoice (loading (1), 1, 7, sequence);
    EXPECT_EQ (intoLfo.message, messages::invalid);
    EXPECT_FALSE (intoLfo.loaded.has_value());

    const auto text = folder.getChildFile ("shape.txt");
    ASSERT_EQ (saveModulationPresetFile (text, makeValidSnapshot (0).toXml (0)), "");
    const auto lfo = handleModulationPresetChoice (loading (1), 1, 7, text);
    EXPECT_EQ (lfo.message, "");
    ASSERT_TRUE (lfo.loaded.has_value());
    EXPECT_EQ (*lfo.loaded, makeValidSnapshot (0));

    // An "Envelope" file is not an amp envelope preset.
    const auto envelope = folder.getChildFile ("env.vornenv");
    // Source 4 writes a preset that source 5 accepts, since both are envelopes, while source 6
    // refuses it.
    ASSERT_EQ (saveModulationPresetFile (envelope, makeValidSnapshot (4).toXml (4)), "");
    EXPECT_EQ (handleModulationPresetChoice (loading (6), 6, 7, envelope).message, messages::invalid);
    EXPECT_EQ (handleModulationPresetChoice (loading (5), 5, 7, envelope).message, "");
}

TEST_F (ModulationPresetFilesTest, CancelOrAChangedSoundWritesAndLoadsNothing)
{
    // An empty juce::File stands for a cancelled dialog, which gives neither a message nor a
    // preset.
    const auto cancelled = handleModulationPresetChoice (saving (3), 3, 7, juce::File());
    EXPECT_EQ (cancelled.message, "");
    EXPECT_FALSE (cancelled.loaded.has_value());

    const auto target = folder.getChildFile ("Untitled.vornseq");
    // First the revision has moved on from 7 to 8, then the source from 3 to 2. Either difference
    // alone is enough to refuse.
    EXPECT_EQ (handleModulationPresetChoice (saving (3), 3, 8, target).message, messages::soundChanged);
    EXPECT_EQ (handleModulationPresetChoice (saving (3), 2, 7, target).message, messages::soundChanged);
    EXPECT_TRUE (listFolder().isEmpty());

    ASSERT_EQ (saveModulationPresetFile (target, makeValidSnapshot (3).toXml (3)), "");
    const auto stale = handleModulationPresetChoice (loading (3), 3, 9, target);
    EXPECT_EQ (stale.message, messages::soundChanged);
    EXPECT_FALSE (stale.loaded.has_value());
}

TEST_F (ModulationPresetFilesTest, ASaveThatCannotWriteLeavesNoFileBehind)
{
    const auto missing = folder.getChildFile ("gone").getChildFile ("Untitled.vornenv");
    EXPECT_EQ (handleModulationPresetChoice (saving (4), 4, 7, missing).message, messages::cannotSave);
    EXPECT_TRUE (listFolder().isEmpty());

    // A read-only folder (only when permissions hold, which they do not for root).
    const auto locked = folder.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory().wasOk());
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0500), 0);
    // Root may write despite mode 0500, so the check asks for the actual access instead of relying
    // on the mode.
    if (::access (locked.getFullPathName().toRawUTF8(), W_OK) != 0)
    {
        EXPECT_EQ (saveModulationPresetFile (locked.getChildFile ("Untitled.vornenv"), makeValidSnapshot (4).toXml (4)),
                   messages::cannotSave);
        EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
    ::chmod (locked.getFullPathName().toRawUTF8(), 0700);

    // A tree that cannot become XML.
    EXPECT_EQ (saveModulationPresetFile (folder.getChildFile ("empty.vornenv"), juce::ValueTree()), messages::cannotEncode);
    EXPECT_EQ (listFolder(), juce::StringArray ({ "locked" }));
}

TEST_F (ModulationPresetFilesTest, ALockHeldElsewhereMakesTheSaveBusyWithNothingWritten)
{
    const auto target = folder.getChildFile ("Untitled.vornamp");
    const auto lockName = makeModulationPresetLockName (target);
    // The name is built from the parent folder and not from the file, so saves of different
    // presets in one folder exclude each other.
    EXPECT_EQ (lockName, "TindrelModulation-" + juce::String (folder.hashCode64()));

    {
        juce::ChildProcess helper;
        ASSERT_TRUE (helper.start (juce::StringArray { getTestProgramPath(), "--gtest_filter=ModulationHelperProcess.HoldsTheLock",
                                                       juce::String (holdFlag) + lockName }));
        juce::String output;
        char byte = 0;
        // Reading single bytes lets the loop stop as soon as the marker is complete, while a
        // larger read could wait for more output. It also ends when the child exits without
        // printing it.
        while (! output.contains (heldMarker) && helper.readProcessOutput (&byte, 1) == 1)
            output += byte;
        ASSERT_TRUE (output.contains (heldMarker)) << output;

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ (handleModulationPresetChoice (saving (6), 6, 7, target).message, messages::busy);
        // The save must keep trying for a while before it reports busy, so an immediate refusal
        // fails here.
        EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (900));
        EXPECT_TRUE (listFolder().isEmpty());
        // The child has to be gone before the lock is taken below with a wait of 0, which would
        // fail while it still holds on.
        helper.waitForProcessToFinish (10000);
    }

    // A holder in this process excludes the save too; once it is gone the save goes through.
    CrossProcessLock here (lockName);
    ASSERT_TRUE (here.enter (0));
    EXPECT_EQ (saveModulationPresetFile (target, makeValidSnapshot (6).toXml (6)), messages::busy);
    here.exit();
    EXPECT_EQ (saveModulationPresetFile (target, makeValidSnapshot (6).toXml (6)), "");
}
} // namespace
