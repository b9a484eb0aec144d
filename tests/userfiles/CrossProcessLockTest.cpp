/*
 * Checks CrossProcessLock against real files and folders, then through the favorites store, the
 * preset library and the update manager that take such locks. The first tests vary XDG_RUNTIME_DIR
 * and what stands at the lock folder or lock file, and look at the result with lstat. The last
 * test starts this program again as another user: a static initializer registers the helper test
 * when a flag is on the command line, the helper prints a marker once it holds its locks, and it
 * waits for a release file. Tests share the Locks folder in the user data folder, so they clear it
 * as they go.
 */
#include "userfiles/CrossProcessLock.h"
#include "userfiles/UserDataFolder.h"

#include "library/FavoritesStore.h"
#include "library/UserPresetLibrary.h"
#include "updates/UpdateManager.h"

#include "tests/library/LibraryTestSupport.h"
#include "tests/updates/ChildProcessSupport.h"
#include "tests/updates/UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The cross-process locks live where only their user can write. The test main points
// XDG_RUNTIME_DIR at a private folder of the test run; tests that change it put it back.

namespace
{
using namespace std::chrono_literals;

// Serves as both user and group id, in chown and for setpriv. The tests need it to differ from the
// user who runs them.
constexpr uid_t otherUser = 65534; // "nobody"

// Followed on the command line by the release file's path and the lock names, separated by "|". It
// must stay above userLocksHelperRegistered, which reads it during static initialization in
// declaration order.
const std::string holdUserLocksFlag = "--tindrel-hold-user-locks=";
const char* const userLocksHeldMarker = "TINDREL-USER-LOCKS-HELD";

/** Sets XDG_RUNTIME_DIR (or unsets it for an empty value) for the life of this object. */
class RuntimeFolderSetting
{
public:
    explicit RuntimeFolderSetting (const juce::String& value)
    {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv ("XDG_RUNTIME_DIR"))
            previous = std::string (old);

        if (value.isEmpty())
            ::unsetenv ("XDG_RUNTIME_DIR");
        else
            ::setenv ("XDG_RUNTIME_DIR", value.toRawUTF8(), 1);
    }

    ~RuntimeFolderSetting()
    {
        if (previous.has_value())
            ::setenv ("XDG_RUNTIME_DIR", previous->c_str(), 1);
        else
            ::unsetenv ("XDG_RUNTIME_DIR");
    }

private:
    // No value means the variable was not set at all, which the destructor restores with unsetenv.
    // A variable that was set but empty comes back as set and empty.
    std::optional<std::string> previous;
};

// Uses lstat, so a symbolic link is reported as a link and not as what it points to.
struct stat lstatOf (const juce::File& file)
{
    // Zeroed because the result of lstat is not checked: for a missing file the mode stays 0,
    // which fails both the S_ISREG and the permission checks of the callers.
    struct stat info {};
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    return info;
}

TEST (CrossProcessLockTest, TheLockFolderIsTheUsersOwn)
{
    const librarytest::TemporaryFolder folder;
    const auto fallback = getUserDataFolder().getChildFile ("Locks");

    const auto makeFolder = [&folder] (const char* name, mode_t mode)
    {
        // The mode is set by chmod after the folder is made, since the umask would otherwise
        // affect it.
        const auto made = folder.get().getChildFile (name);
        made.createDirectory();
        ::chmod (made.getFullPathName().toRawUTF8(), mode);
        return made.getFullPathName();
    };

    const auto own = makeFolder ("own", 0700);
    const auto open = makeFolder ("open", 0755);
    const auto others = makeFolder ("others", 0700);
    // Giving a folder away normally needs the administrator. Where it fails, the last case below
    // uses the 0755 folder instead, which expects the same fallback.
    const bool canGiveAway = ::chown (others.toRawUTF8(), otherUser, otherUser) == 0;
    const auto link = folder.get().getChildFile ("link").getFullPathName();
    ASSERT_EQ (::symlink (own.toRawUTF8(), link.toRawUTF8()), 0);

    struct Case
    {
        const char* name;
        juce::String runtime;
        juce::File expected;
    };

    const Case cases[] = {
        { "a private runtime folder", own, juce::File (own) },
        { "no runtime folder", {}, fallback },
        { "a runtime folder others may read", open, fallback },
        { "a relative path", "own", fallback },
        { "a link to a private folder", link, fallback },
        { "another user's folder", canGiveAway ? others : open, fallback },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The fallback starts out missing in each round, so where it is expected, taking the lock
        // has to create it with mode 0700.
        fallback.deleteRecursively();
        // Goes out of scope with the round, so the next case starts from the original variable.
        const RuntimeFolderSetting setting (c.runtime);
        EXPECT_EQ (CrossProcessLock::getLockFolder(), c.expected);
        CrossProcessLock lock ("TindrelTest-folder");
        EXPECT_TRUE (lock.enter (0));
        EXPECT_TRUE (c.expected.getChildFile ("TindrelTest-folder").existsAsFile());
        // The mask 07777 keeps the permission bits with setuid, setgid and sticky, so an extra bit
        // fails as well. A mode of 0755 would give 0755 here, not 0700.
        EXPECT_EQ (lstatOf (c.expected).st_mode & 07777, 0700u);
    }

    // The user's own fallback folder with a looser mode is made private.
    const RuntimeFolderSetting setting ({});
    // Relies on the last case of the table having left the fallback folder in place; chmod fails
    // on a missing one.
    ASSERT_EQ (::chmod (fallback.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_EQ (CrossProcessLock::getLockFolder(), fallback);
    EXPECT_EQ (lstatOf (fallback).st_mode & 07777, 0700u);
    fallback.deleteRecursively();
}

// Only the user and the administrator can write the lock folder: whatever else stands in a lock
// file's place was planted. It is never opened or followed, and the user's own file replaces it.
TEST (CrossProcessLockTest, APlantedLockFileIsReplacedNeverFollowed)
{
    const librarytest::TemporaryFolder folder;
    const auto elsewhere = folder.get().getChildFile ("elsewhere.txt");

    struct Case
    {
        const char* name;
        // Puts the foreign object at the lock file's path and returns false where this user may
        // not do so.
        std::function<bool (const juce::File&)> plant;
    };

    const Case cases[] = {
        { "another user's file", [] (const juce::File& f)
          { return f.replaceWithText ("planted") && ::chown (f.getFullPathName().toRawUTF8(), otherUser, otherUser) == 0; } },
        { "a link to a file elsewhere", [&elsewhere] (const juce::File& f)
          { return ::symlink (elsewhere.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()) == 0; } },
        { "a FIFO", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "a folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (elsewhere.replaceWithText ("not a lock"));
        const juce::String name = "TindrelTest-planted";
        const auto file = CrossProcessLock::getLockFile (name);
        // Stops here on an empty path, before the deletion and the planting below would work on
        // it.
        ASSERT_NE (file, juce::File());
        // All cases use one lock name, so the regular file that the previous round left must go
        // first.
        file.deleteRecursively();

        if (! c.plant (file))
        {
            // A plant can fail halfway: the text is written, then chown is refused, and an
            // ordinary file remains.
            file.deleteRecursively();
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot plant it here (not the administrator)" << std::endl;
            continue;
        }

        CrossProcessLock lock (name);
        EXPECT_TRUE (lock.enter (0));
        const auto info = lstatOf (file);
        EXPECT_TRUE (S_ISREG (info.st_mode));
        EXPECT_EQ (info.st_uid, ::geteuid());
        EXPECT_EQ (info.st_mode & 07777, 0600u);
        EXPECT_EQ (elsewhere.loadFileAsString(), "not a lock");

        // Processes of the user still exclude each other through the new file.
        CrossProcessLock second (name);
        // The first lock is still in scope and held, so a second object with the same name must
        // fail.
        EXPECT_FALSE (second.enter (0));
    }
}

// Without a runtime folder, a lock folder (or a lock's place in it) that cannot be trusted is still
// refused, and the star click and the preset save say what is wrong and where instead of "busy".
TEST (CrossProcessLockTest, AnUntrustedLockFolderSaysWhatIsWrongAndWhere)
{
    const librarytest::TemporaryFolder folder;
    const RuntimeFolderSetting noRuntimeFolder ({});
    const auto locks = getUserDataFolder().getChildFile ("Locks");
    const auto path = locks.getFullPathName();
    const auto favoritesFile = folder.get().getChildFile ("favorites.txt");
    const auto presets = folder.get().getChildFile ("presets");
    // Lock names come from the data paths. Made by the same functions here, they let the test
    // block the very names it expects the store and the library to lock.
    const auto favoritesLock = locks.getChildFile (FavoritesStore::makeLockName (favoritesFile));
    const auto presetsLock = locks.getChildFile (UserPresetLibrary::makeLockName (presets));

    // A folder with something in it at a lock's name: it cannot be removed.
    const auto blockName = [] (const juce::File& lockFile)
    {
        // Creating the inner file also creates the missing folders above it, the lock folder
        // included.
        return lockFile.getChildFile ("inside").create().wasOk();
    };

    struct Case
    {
        const char* name;
        std::function<bool()> make;
        // The two texts differ only when the fault lies at a single lock's name; a fault of the
        // folder itself gives both callers the same text.
        juce::String favoritesProblem, presetsProblem;
    };

    const auto folderProblem = [&path] (const char* reason)
    {
        return "Cannot use the lock folder " + path + ": " + reason + ". Remove it to save again.";
    };
    const auto fileProblem = [] (const juce::File& lockFile)
    {
        return "Cannot use the lock file " + lockFile.getFullPathName() + ": a folder is in its place. Remove it to save again.";
    };

    const Case cases[] = {
        { "a regular file", [&] { return locks.replaceWithText ("not a folder"); },
          folderProblem ("it is not a folder"), folderProblem ("it is not a folder") },
        { "a symbolic link to a private folder", [&]
          {
              const auto target = folder.get().getChildFile ("private");
              // The target gets mode 0700 so that being a link is the only reason left to refuse
              // it.
              return target.createDirectory().wasOk() && ::chmod (target.getFullPathName().toRawUTF8(), 0700) == 0
                     && ::symlink (target.getFullPathName().toRawUTF8(), path.toRawUTF8()) == 0;
          },
          folderProblem ("it is a symbolic link"), folderProblem ("it is a symbolic link") },
        { "another user's folder (as one left by a run under sudo)", [&]
          { return locks.createDirectory().wasOk() && ::chown (path.toRawUTF8(), otherUser, otherUser) == 0; },
          folderProblem ("it belongs to another user"), folderProblem ("it belongs to another user") },
        { "folders with files in them at the locks' names", [&]
          { return blockName (favoritesLock) && blockName (presetsLock); },
          fileProblem (favoritesLock), fileProblem (presetsLock) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ::unlink (path.toRawUTF8());
        // The unlink above removes a regular file or a link without touching the link's target. It
        // fails on a folder, which is left for this call.
        locks.deleteRecursively();
        // symlink does not create parent folders, so the user data folder must exist before the
        // case is made.
        ASSERT_TRUE (locks.getParentDirectory().createDirectory().wasOk());

        if (! c.make())
        {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot make it here (not the administrator)" << std::endl;
            continue;
        }

        CrossProcessLock lock (FavoritesStore::makeLockName (favoritesFile));
        EXPECT_FALSE (lock.enter (0));
        EXPECT_EQ (lock.getProblem(), c.favoritesProblem);

        FavoritesStore favorites (favoritesFile);
        EXPECT_FALSE (favorites.setFavorite ("Pad", true));
        EXPECT_EQ (favorites.getSaveProblem(), c.favoritesProblem);
        EXPECT_FALSE (favoritesFile.exists());

        UserPresetLibrary library (presets);
        UserPresetInfo saved;
        EXPECT_EQ (library.saveNew (librarytest::makeSoundState(), "Pad", "", "", saved), c.presetsProblem);
        // A refused lock must stop the save before anything is written: not even the presets
        // folder appears.
        EXPECT_FALSE (presets.exists());

        // Removed, as the message asks: saving works again.
        ::unlink (path.toRawUTF8());
        // The same store and library objects are used again below, which shows that an earlier
        // refusal does not stick to them.
        locks.deleteRecursively();
        EXPECT_TRUE (favorites.setFavorite ("Pad", true));
        EXPECT_TRUE (favorites.getSaveProblem().isEmpty());
        EXPECT_EQ (library.saveNew (librarytest::makeSoundState(), "Pad", "", "", saved), "");
        // Both are removed so that the next round's checks that nothing was saved start from a
        // clean state.
        favoritesFile.deleteFile();
        presets.deleteRecursively();
    }

    // Held by another holder: busy, not a problem of the folder.
    locks.deleteRecursively();
    CrossProcessLock holder (FavoritesStore::makeLockName (favoritesFile));
    ASSERT_TRUE (holder.enter (0));
    CrossProcessLock second (FavoritesStore::makeLockName (favoritesFile));
    EXPECT_FALSE (second.enter (0));
    // An empty problem text is how a caller tells a busy lock from an unusable folder, as both
    // make enter return false.
    EXPECT_TRUE (second.getProblem().isEmpty());
    holder.exit();
    locks.deleteRecursively();
}

// Runs as another user in a helper process: takes the lock names of the command line (in that
// user's own lock folder) and keeps them until the release file of the command line appears, or for
// twenty seconds at most; then it ends as a test does, removing its temporary home.
class HoldUserLocks final : public ::testing::Test
{
public:
    HoldUserLocks (juce::File releaseFile, juce::StringArray lockNames)
        : release (std::move (releaseFile)), names (std::move (lockNames))
    {
    }

    void TestBody() override
    {
        // Owns the locks until TestBody returns, so they outlast the wait below.
        std::vector<std::unique_ptr<CrossProcessLock>> locks;

        for (const auto& name : names)
        {
            locks.push_back (std::make_unique<CrossProcessLock> (name));
            // A failure returns before the marker is printed; the parent then reaches the end of
            // the output and fails its own check for the marker.
            ASSERT_TRUE (locks.back()->enter (0)) << name;
        }

        // std::endl flushes, so the marker gets through the pipe while this process goes on
        // waiting.
        std::cout << userLocksHeldMarker << std::endl;

        // The deadline lets the helper end by itself if the parent stops early and never creates
        // the release file.
        for (const auto end = std::chrono::steady_clock::now() + 20s; ! release.exists() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for (10ms);
    }

private:
    juce::File release;
    juce::StringArray names;
};

// Runs before main, so the helper test is known when the tests start. Without the flag nothing is
// registered, and a normal run does not contain it.
[[maybe_unused]] const bool userLocksHelperRegistered = []
{
    const auto value = juce::String (vorn::updates::test::findCommandLineValue (holdUserLocksFlag));
    if (value.isEmpty())
        return false;

    // The first token is the release file and the rest are lock names: "/tmp/release|A|B|C" gives
    // that file and the names A, B and C.
    auto names = juce::StringArray::fromTokens (value, "|", "");
    const juce::File release (names[0]);
    names.remove (0);
    ::testing::RegisterTest ("UserLocksHelperProcess", "HoldsTheLocks", nullptr, nullptr, __FILE__, __LINE__,
                             [release, names]() -> ::testing::Test* { return new HoldUserLocks (release, names); });
    return true;
}();

// Another local user holds locks of the same names (favorites, user presets, update check): this
// user's star click, preset save and update check go ahead as if they were not there.
TEST (CrossProcessLockTest, AnotherUsersLocksBlockNothing)
{
    const auto setpriv = vorn::updates::test::findProgram ("setpriv");
    const auto changeUser = juce::StringArray { setpriv, "--reuid=" + juce::String ((int) otherUser),
                                                "--regid=" + juce::String ((int) otherUser), "--clear-groups" };

    // Runs the harmless program "true" through setpriv to learn whether changing the user works
    // here before the test depends on it.
    auto probe = changeUser;
    probe.add ("true");

    const auto probed = setpriv.isEmpty() || ::geteuid() != 0 ? vorn::updates::test::ProgramResult()
                                                              : vorn::updates::test::runProgram (probe);

    if (! probed.finished || probed.exitCode != 0)
        GTEST_SKIP() << "cannot run a process as another user here (needs setpriv and the administrator)";

    // Paths of this run alone, so that the lock names (hashes of the paths) are new.
    const librarytest::TemporaryFolder folder;
    const auto run = folder.get().getChildFile ("run-" + juce::String ((int) ::getpid()));
    ASSERT_TRUE (run.createDirectory().wasOk());
    const auto favoritesFile = run.getChildFile ("favorites.txt");
    const auto presets = run.getChildFile ("presets");
    const auto release = run.getChildFile ("release");
    const auto config = vorn::updates::test::makeManagerConfiguration();
    // Built from the same configuration that the manager below receives, so the helper holds the
    // name this manager would use.
    const auto updateLock = vorn::updates::Manager::makeLockName (vorn::updates::Manager::makeStateKey (config));

    auto arguments = changeUser;
    arguments.addArray ({ vorn::updates::test::getTestProgramPath(), "--gtest_filter=UserLocksHelperProcess.HoldsTheLocks",
                          juce::String (holdUserLocksFlag) + release.getFullPathName() + "|"
                              + FavoritesStore::makeLockName (favoritesFile) + "|"
                              + UserPresetLibrary::makeLockName (presets) + "|" + updateLock });

    juce::ChildProcess holder;
    ASSERT_TRUE (holder.start (arguments));
    juce::String output;
    char byte = 0;
    // Reads one byte at a time, because a larger read could wait for output that the helper sends
    // only after its release. The loop also ends when the output does.
    while (! output.contains (userLocksHeldMarker) && holder.readProcessOutput (&byte, 1) == 1)
        output += byte;
    ASSERT_TRUE (output.contains (userLocksHeldMarker)) << output;

    FavoritesStore favorites (favoritesFile);
    EXPECT_TRUE (favorites.setFavorite ("Pad", true));
    EXPECT_EQ (favoritesFile.loadFileAsString(), "Pad");

    UserPresetLibrary library (presets);
    UserPresetInfo saved;
    EXPECT_EQ (library.saveNew (librarytest::makeSoundState(), "Pad", "", "", saved), "");

    const vorn::updates::test::TemporaryFolder stateFolder;
    auto script = std::make_shared<vorn::updates::test::TransportScript>();
    script->pushResponse (200, vorn::updates::test::makeManifest ({ vorn::updates::test::releaseWithVersion ("0.19.1") }));
    vorn::updates::test::FakeClock clock;
    {
        vorn::updates::Manager manager (config, stateFolder.get(), vorn::updates::test::makeScriptedTransport (script),
                                        clock.function(), 60s);
        ASSERT_TRUE (vorn::updates::test::waitForIdle (manager));
        EXPECT_EQ (manager.getStatus().state, vorn::updates::UpdateState::upToDate) << manager.getStatus().message;
        // One fetch shows that the check really reached the transport and was not skipped because
        // of the other user's lock.
        EXPECT_EQ (script->fetches(), 1);
    }

    // Created only after all three actions, so the helper was asked to keep its locks throughout
    // them.
    ASSERT_TRUE (release.create().wasOk());
    EXPECT_TRUE (holder.waitForProcessToFinish (10000));
    output += holder.readAllProcessOutput();
    // The count matters: a filter that matches nothing also ends without failures, but reports 0
    // tests.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    vorn::updates::test::removeLockFile (config);
}

} // namespace
