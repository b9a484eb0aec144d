/*
 * Shows that a manager stands back while another process holds the lock for the same update
 * target, and that it checks once the lock is free. The test starts its own program again with a
 * flag that carries the lock name, and the flag makes that process register a helper test. The
 * parent waits for the helper's marker, runs a manager against the held lock, then kills the
 * helper and asks again.
 */
#include "updates/UpdateManager.h"
#include "userfiles/CrossProcessLock.h"

#include "ChildProcessSupport.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

namespace vorn::updates
{
namespace
{

using namespace std::chrono_literals;

const std::string holdLockFlag = "--tindrel-hold-update-lock=";
const char* const lockHeldMarker = "TINDREL-UPDATE-LOCK-HELD";

// Runs in the helper process: takes the named system-wide lock and keeps it until killed (or for
// twenty seconds at most, so that an orphaned helper never lingers).
class HoldUpdateLock final : public ::testing::Test
{
public:
    explicit HoldUpdateLock (std::string lockName) : name (std::move (lockName)) {}

    void TestBody() override
    {
        CrossProcessLock lock { juce::String (name) };
        ASSERT_TRUE (lock.enter (0));
        // Printed after the lock is taken, so the parent can rely on it. The flush by endl is
        // needed: output to a pipe is buffered, and the marker could otherwise stay unseen during
        // the sleep.
        std::cout << lockHeldMarker << std::endl;
        std::this_thread::sleep_for (20s);
        lock.exit();
    }

private:
    std::string name;
};

// Registers the helper only when a lock name was passed, so an ordinary run does not contain it.
// The factory captures the name by copy because it is called after this initialiser has returned.
[[maybe_unused]] const bool lockHelperRegistered = []
{
    const auto name = test::findCommandLineValue (holdLockFlag);

    if (name.empty())
        return false;

    ::testing::RegisterTest ("UpdateLockHelperProcess", "HoldsTheLock", nullptr, nullptr, __FILE__, __LINE__,
                             [name]() -> ::testing::Test* { return new HoldUpdateLock (name); });
    return true;
}();

TEST (UpdateManagerLockTest, ALockHeldByAnotherProcessPostponesTheCheck)
{
    const auto config = test::makeManagerConfiguration();
    // Both names follow from the configuration alone, so the helper can hold the right lock
    // without knowing the manager's state folder.
    const auto lockName = Manager::makeLockName (Manager::makeStateKey (config));

    juce::ChildProcess helper;
    ASSERT_TRUE (helper.start (juce::StringArray { test::getTestProgramPath(),
                                                   "--gtest_filter=UpdateLockHelperProcess.HoldsTheLock",
                                                   juce::String (holdLockFlag) + lockName }));

    juce::String output;
    char byte = 0;

    // Reads single bytes so that the loop ends right at the marker, where a larger read could wait
    // for output the sleeping helper does not write. It also ends when the output closes, and the
    // assertion below then prints what came.
    while (! output.contains (lockHeldMarker) && helper.readProcessOutput (&byte, 1) == 1)
        output += byte;

    ASSERT_TRUE (output.contains (lockHeldMarker)) << output;

    const test::TemporaryFolder folder;
    auto script = std::make_shared<test::TransportScript>();
    script->pushResponse (200, test::makeManifest ({ test::releaseWithVersion ("0.19.1") }));
    test::FakeClock clock;

    Manager manager (config, folder.get(), test::makeScriptedTransport (script), clock.function(), 60s);
    ASSERT_TRUE (test::waitForIdle (manager));

    auto status = manager.getStatus();
    EXPECT_EQ (status.state, UpdateState::notChecked);
    EXPECT_EQ (status.message, "Another instance is checking for updates.");
    EXPECT_FALSE (status.checking);
    EXPECT_EQ (script->fetches(), 0);
    // A postponed check is not recorded as an attempt. That is why the manual request further down
    // can fetch at once, although the fake clock has not moved.
    EXPECT_FALSE (folder.get().getChildFile (manager.getStateKey() + ".json").exists());

    helper.kill();
    // The system frees the lock when the process ends, so the next request has to wait for that.
    helper.waitForProcessToFinish (5000);

    manager.requestCheck (true);
    ASSERT_TRUE (test::waitForIdle (manager));
    EXPECT_EQ (script->fetches(), 1);
    EXPECT_EQ (manager.getStatus().state, UpdateState::upToDate);

    test::removeLockFile (config);
}

} // namespace
} // namespace vorn::updates
