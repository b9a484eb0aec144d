/*
 * Checks that the favorites file and the preset folder survive changes from several processes at
 * once: a held lock makes a change fail, and concurrent writers lose nothing. A static initializer
 * looks for the helper flags on the command line and registers the matching helper body as a gtest
 * case. startHelper launches the same executable with such a flag and a filter that selects that
 * case. The tests then judge a helper by its printed output and exit code, and the shared files by
 * reading them back afterwards.
 */
#include "library/FavoritesStore.h"
#include "library/UserPresetLibrary.h"
#include "userfiles/CrossProcessLock.h"

#include "LibraryTestSupport.h"
#include "../updates/ChildProcessSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>
#include <thread>

// The shared files across processes: this test program is started again as a helper process that
// holds a lock, adds favorites or saves presets while the test (or a second helper) does the same.

namespace
{
using namespace librarytest;
using vorn::updates::test::findCommandLineValue;
using vorn::updates::test::getTestProgramPath;

const std::string holdFlag = "--tindrel-hold-library-lock=";
const std::string favoritesFlag = "--tindrel-add-favorites=";
const std::string presetsFlag = "--tindrel-save-pads=";
const char* const heldMarker = "TINDREL-LIBRARY-LOCK-HELD";

// Wraps a plain function as a gtest case, so a failed EXPECT in a helper body gives the helper
// process a nonzero exit code, which finishedCleanly checks.
class HelperTest final : public ::testing::Test
{
public:
    explicit HelperTest (std::function<void()> bodyToRun) : body (std::move (bodyToRun)) {}
    void TestBody() override { body(); }

private:
    std::function<void()> body;
};

// The suite name must match the filter in startHelper, or the helper would run no test. gtest owns
// the object the factory returns.
void registerHelper (const char* name, std::function<void()> body)
{
    ::testing::RegisterTest ("LibraryHelperProcess", name, nullptr, nullptr, __FILE__, __LINE__,
                             [body]() -> ::testing::Test* { return new HelperTest (body); });
}

// Runs during static initialization because gtest needs its tests registered before RUN_ALL_TESTS.
// The flag strings are std::string objects, so they must stay defined above this line to be
// constructed first. Without a flag nothing is registered, and a normal run shows no helper cases.
[[maybe_unused]] const bool helpersRegistered = []
{
    if (const auto name = juce::String (findCommandLineValue (holdFlag)); name.isNotEmpty())
        registerHelper ("HoldsTheLock", [name]
        {
            CrossProcessLock lock (name);
            // On failure this leaves the body before the marker is printed, so startHelper sees
            // the output end and returns null.
            ASSERT_TRUE (lock.enter (0));
            // std::endl flushes. Text left in the buffer of a piped stdout would keep the parent
            // waiting while the hold time ran out.
            std::cout << heldMarker << std::endl;
            // The hold must outlast the wait inside a blocked change, which the favorites test
            // expects to last at least 900 ms.
            std::this_thread::sleep_for (std::chrono::seconds (2));
        });

    if (const auto value = juce::String (findCommandLineValue (favoritesFlag)); value.isNotEmpty())
        registerHelper ("AddsFavorites", [value]
        {
            // Splits at the first bar: "first |/tmp/favorites.txt" gives the prefix "first ", its
            // space kept, and the path. The keys then run from "first 00" to "first 49".
            const auto prefix = value.upToFirstOccurrenceOf ("|", false, false);
            FavoritesStore store (juce::File (value.fromFirstOccurrenceOf ("|", false, false)));
            for (int i = 0; i < 50; ++i)
                EXPECT_TRUE (store.setFavorite (prefix + juce::String (i).paddedLeft ('0', 2), true)) << i;
        });

    if (const auto folder = juce::String (findCommandLineValue (presetsFlag)); folder.isNotEmpty())
        registerHelper ("SavesPads", [folder]
        {
            const auto state = makeSoundState();
            UserPresetLibrary library { juce::File (folder) };
            for (int i = 0; i < 10; ++i)
            {
                UserPresetInfo saved;
                EXPECT_EQ (library.saveNew (state, "Pad", "", "", saved), "") << i;
            }
        });

    return true;
}();

/** Starts a helper and, when a marker is given, waits until it has printed it. */
std::unique_ptr<juce::ChildProcess> startHelper (const char* test, const juce::String& argument, const char* marker = nullptr)
{
    auto helper = std::make_unique<juce::ChildProcess>();
    if (! helper->start (juce::StringArray { getTestProgramPath(), juce::String ("--gtest_filter=LibraryHelperProcess.") + test, argument }))
        return nullptr;

    if (marker != nullptr)
    {
        juce::String output;
        char byte = 0;
        // Reads single bytes so that the loop ends right at the marker instead of waiting to fill
        // a larger buffer. It also ends when no more output comes.
        while (! output.contains (marker) && helper->readProcessOutput (&byte, 1) == 1)
            output += byte;
        if (! output.contains (marker))
            return nullptr;
    }
    return helper;
}

bool finishedCleanly (juce::ChildProcess& helper, juce::String& output)
{
    // Drain the output before waiting: a helper blocked on a full pipe would never exit.
    output = helper.readAllProcessOutput();
    // The exit code alone is not enough, since a filter that matches nothing can also exit with 0.
    // The summary line proves that one test ran.
    return helper.waitForProcessToFinish (60000) && helper.getExitCode() == 0 && output.contains ("[  PASSED  ] 1 test");
}

TEST (LibraryLockProcessTest, ALockHeldElsewhereMakesChangesFailWithNothingWritten)
{
    const TemporaryFolder folder;
    const auto favoritesFile = folder.get().getChildFile ("favorites.txt");
    favoritesFile.replaceWithText ("Pad");
    FavoritesStore favorites (favoritesFile);

    {
        auto holder = startHelper ("HoldsTheLock", juce::String (holdFlag) + FavoritesStore::makeLockName (favoritesFile), heldMarker);
        ASSERT_NE (holder, nullptr);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE (favorites.setFavorite ("Bass", true));
        EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (900));
        EXPECT_EQ (favoritesFile.loadFileAsString(), "Pad");
        EXPECT_EQ (favorites.getKeys(), juce::StringArray ({ "Pad" }));
        // The lock has to be free again before the next change, which is expected to succeed.
        holder->waitForProcessToFinish (10000);
    }
    EXPECT_TRUE (favorites.setFavorite ("Bass", true));

    const auto presets = folder.get().getChildFile ("presets");
    UserPresetLibrary library (presets);
    // Made before the helper starts: on a busy machine making it could outlast the helper's hold.
    const auto sound = makeSoundState();
    {
        auto holder = startHelper ("HoldsTheLock", juce::String (holdFlag) + UserPresetLibrary::makeLockName (presets), heldMarker);
        ASSERT_NE (holder, nullptr);
        UserPresetInfo saved;
        EXPECT_EQ (library.saveNew (sound, "Pad", "", "", saved), "The library is busy. Please try again.");
        // A refused save leaves not even the preset folder behind.
        EXPECT_FALSE (presets.exists());
        holder->waitForProcessToFinish (10000);
    }

    // Inside one process the lock excludes a second holder too.
    CrossProcessLock here (UserPresetLibrary::makeLockName (presets));
    ASSERT_TRUE (here.enter (0));
    UserPresetInfo saved;
    EXPECT_EQ (library.saveNew (makeSoundState(), "Pad", "", "", saved), "The library is busy. Please try again.");
    here.exit();
    EXPECT_EQ (library.saveNew (makeSoundState(), "Pad", "", "", saved), "");
}

TEST (LibraryLockProcessTest, TwoProcessesAddingFavoritesKeepAllOfThem)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("favorites.txt");

    auto first = startHelper ("AddsFavorites", juce::String (favoritesFlag) + "first " + "|" + file.getFullPathName());
    auto second = startHelper ("AddsFavorites", juce::String (favoritesFlag) + "second " + "|" + file.getFullPathName());
    // Both helpers are started before either is waited for, so their changes can overlap.
    ASSERT_TRUE (first != nullptr && second != nullptr);

    juce::String output;
    EXPECT_TRUE (finishedCleanly (*first, output)) << output;
    EXPECT_TRUE (finishedCleanly (*second, output)) << output;

    FavoritesStore store (file);
    // Two prefixes times 50 keys. An update that overwrote the other process's keys would leave
    // fewer than 100.
    EXPECT_EQ (store.getKeys().size(), 100);
    EXPECT_TRUE (store.getKeys().contains ("first 00") && store.getKeys().contains ("second 49"));
}

TEST (LibraryLockProcessTest, TwoProcessesSavingTheSameNameGetDistinctFiles)
{
    const TemporaryFolder folder;
    const auto presets = folder.get().getChildFile ("presets");

    auto first = startHelper ("SavesPads", juce::String (presetsFlag) + presets.getFullPathName());
    auto second = startHelper ("SavesPads", juce::String (presetsFlag) + presets.getFullPathName());
    ASSERT_TRUE (first != nullptr && second != nullptr);

    juce::String output;
    EXPECT_TRUE (finishedCleanly (*first, output)) << output;
    EXPECT_TRUE (finishedCleanly (*second, output)) << output;

    UserPresetLibrary library (presets);
    ASSERT_EQ (library.getPresets().size(), 20u);
    std::set<juce::String> names;
    for (const auto& preset : library.getPresets())
        names.insert (preset.name);
    EXPECT_EQ (names.size(), 20u);
    EXPECT_EQ (names.count ("Pad"), 1u);
    // Two helpers with 10 saves each make 20 presets: one keeps the plain name, and the numbering
    // reaches 20 across both processes.
    EXPECT_EQ (names.count ("Pad (20)"), 1u);
    // One entry for each preset, so nothing else remains in the folder.
    EXPECT_EQ (listNames (presets).size(), 20);
}

} // namespace
