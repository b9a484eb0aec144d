/*
 * Drives the update manager with a scripted transport, a clock moved by hand and a temporary state
 * folder, so that a day can pass at once. A cycle fetches only if it gets the lock and the last
 * attempt is old enough. It writes the attempt time before fetching and the result afterwards.
 * Tests queue responses, build a manager or request a check, wait for the worker to be idle, and
 * then compare status, fetch count and state file. The last test uses the built-in shared manager
 * instead.
 */
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateManager.h"
#include "updates/UpdateStateFile.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace vorn::updates
{
namespace
{

using namespace std::chrono_literals;
using test::makeManifest;
using test::ReleaseFields;
using test::releaseWithVersion;

// Times are in milliseconds, as in the fake clock and the state file, so a day is 24 x 60 x 60000
// = 86400000.
constexpr juce::int64 minute = 60000;
constexpr juce::int64 hour = 60 * minute;
constexpr juce::int64 day = 24 * hour;

const juce::String upToDateText = "You are up to date in the beta channel.";
const juce::String availableText = "Tindrel 0.20.0-beta.1 is available.";
// Starts with a space because it is appended to a failure message while an update found earlier
// stays on show.
const juce::String keptSuffix = " Showing the last successful result.";

// Folder, script and clock outlive the managers, so building a second manager in the same test
// stands for a restart of the program. Queue a response before building a manager, since its first
// check starts at once.
class UpdateManagerTest : public ::testing::Test
{
protected:
    // Runs after the test body, whose local managers are destroyed by then, so none of them still
    // uses the lock file.
    void TearDown() override { test::removeLockFile (config); }

    // The interval is real time, not the fake clock's. With 60 s no periodic cycle falls into a
    // short test, so checks come from construction and explicit requests. Tests of the periodic
    // work pass a few milliseconds.
    std::unique_ptr<Manager> makeManager (std::chrono::milliseconds cycleInterval = 60s)
    {
        return makeManagerIn (folder.get(), cycleInterval);
    }

    std::unique_ptr<Manager> makeManagerIn (const juce::File& stateFolder, std::chrono::milliseconds cycleInterval = 60s)
    {
        {
            // The previous manager's destructor cancelled the shared script.
            const std::lock_guard<std::mutex> lock (script->mutex);
            // Queued steps are left alone, because tests push them before they build the manager.
            // The block releases the mutex before the new manager, whose transport uses the same
            // script, is made.
            script->cancelled = false;
            script->released = false;
            script->blockedFetches = 0;
        }

        return std::make_unique<Manager> (config, stateFolder, test::makeScriptedTransport (script), clock.function(), cycleInterval);
    }

    juce::File stateFileIn (const juce::File& stateFolder) const
    {
        return stateFolder.getChildFile (Manager::makeStateKey (config) + ".json");
    }

    juce::File stateFile() const { return stateFileIn (folder.get()); }

    void respond (const juce::String& body, int status = 200) { script->pushResponse (status, body); }

    /** Moves the clock, asks for a check and waits for its end. */
    void checkAfter (Manager& manager, juce::int64 milliseconds, bool manual)
    {
        // The clock has to move before the request, as the decision whether a check is due reads
        // it. A negative value sets it back. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        clock.advance (milliseconds);
        manager.requestCheck (manual);
        ASSERT_TRUE (test::waitForIdle (manager));
    }

    const juce::String upToDateManifest = makeManifest ({ releaseWithVersion ("0.19.1") });
    const juce::String updateManifest = makeManifest ({ ReleaseFields() });

    test::TemporaryFolder folder;
    // Not const, because one test makes it invalid before building its manager.
    Configuration config = test::makeManagerConfiguration();
    std::shared_ptr<test::TransportScript> script = std::make_shared<test::TransportScript>();
    test::FakeClock clock;
};

TEST_F (UpdateManagerTest, ChecksAtOnceAndRecordsTheAttemptBeforeFetching)
{
    const auto start = clock.get();
    StoredUpdateState duringFetch;

    test::ScriptedStep step;
    step.response = { 200, updateManifest, {} };
    // Runs at the moment of the fetch and so captures the file as a program that ended during the
    // download would leave it. The captured state is read after the manager is idle, so the two
    // accesses do not overlap.
    step.atFetch = [&] { duringFetch = readUpdateStateFile (stateFile()); };
    script->push (step);

    auto manager = makeManager();
    // Must already be true when the constructor returns. Otherwise waiting for idle could succeed
    // before the first check had begun.
    EXPECT_TRUE (manager->getStatus().checking);
    ASSERT_TRUE (test::waitForIdle (*manager));

    // The new attempt time is on disk while no success is recorded yet. After a crash at this
    // point the next process sees a recent attempt and does not fetch again straight away.
    EXPECT_EQ (duringFetch.lastAttempt, start);
    EXPECT_EQ (duringFetch.lastSuccess, 0);
    EXPECT_TRUE (duringFetch.manifest.isEmpty());

    const auto status = manager->getStatus();
    EXPECT_EQ (status.state, UpdateState::updateAvailable);
    EXPECT_EQ (status.message, availableText);
    EXPECT_EQ (status.release.version, "0.20.0-beta.1");
    EXPECT_EQ (status.lastSuccessTime, start);
    EXPECT_FALSE (status.checking);

    const auto stored = readUpdateStateFile (stateFile());
    EXPECT_EQ (stored.lastAttempt, start);
    EXPECT_EQ (stored.lastSuccess, start);
    EXPECT_EQ (stored.manifest, updateManifest);

    ASSERT_EQ (script->urls.size(), 1u);
    EXPECT_EQ (script->urls[0], config.manifestUrl);
}

TEST_F (UpdateManagerTest, StateKeyNamesTheUpdateTarget)
{
    // Address, channel, audience, platform and hosts, joined by bars. The audience is empty here,
    // which gives the two bars in a row. Version, label and id stay out, so the program finds the
    // same state file after an upgrade.
    const auto joined = config.manifestUrl + "|beta||linux|" + config.allowedHosts;
    const auto key = Manager::makeStateKey (config);

    EXPECT_EQ (key, juce::String::toHexString (joined.hashCode64()));
    EXPECT_TRUE (key.containsOnly ("0123456789abcdef"));
    // A 64-bit hash has at most 16 hexadecimal digits and fewer when it starts with zeros, so the
    // exact length is not fixed.
    EXPECT_LE (key.length(), 16);
    EXPECT_EQ (Manager::makeLockName (key), "TindrelUpdates-" + key);

    auto sameTarget = config;
    sameTarget.installedVersion = "0.20.0";
    sameTarget.buildLabel = "Studio";
    sameTarget.buildId = "0123456789abcdef";
    EXPECT_EQ (Manager::makeStateKey (sameTarget), key);

    auto otherPlatform = config;
    otherPlatform.platform = "windows";
    EXPECT_NE (Manager::makeStateKey (otherPlatform), key);

    // A manifest-less configuration still has a key; the manager's state file is named after it.
    auto manager = makeManager();
    EXPECT_EQ (manager->getStateKey(), key);
}

TEST_F (UpdateManagerTest, AnotherProcessWithinADayShowsTheCachedResult)
{
    const auto start = clock.get();
    respond (updateManifest);
    {
        // The block destroys the first manager before the second is made, so the second one
        // depends on the state file alone.
        auto first = makeManager();
        ASSERT_TRUE (test::waitForIdle (*first));
        ASSERT_EQ (script->fetches(), 1);
    }

    // One hour is within the daily limit, so the second manager evaluates the stored manifest and
    // keeps the success time of the first. No response is queued for it.
    clock.advance (hour);
    {
        auto second = makeManager();
        ASSERT_TRUE (test::waitForIdle (*second));
        const auto status = second->getStatus();
        EXPECT_EQ (script->fetches(), 1);
        EXPECT_EQ (status.state, UpdateState::updateAvailable);
        EXPECT_EQ (status.release.version, "0.20.0-beta.1");
        EXPECT_EQ (status.lastSuccessTime, start);
        EXPECT_FALSE (status.checking);
    }

    // hour + (day - hour) puts the clock exactly one day after the attempt, which shows that the
    // limit itself already counts as due.
    clock.advance (day - hour);
    respond (upToDateManifest);
    auto third = makeManager();
    ASSERT_TRUE (test::waitForIdle (*third));
    EXPECT_EQ (script->fetches(), 2);
    EXPECT_EQ (third->getStatus().state, UpdateState::upToDate);
}

TEST_F (UpdateManagerTest, ARecentAttemptWithoutAResultAsksForAManualRetry)
{
    // An attempt without success or manifest is what an interrupted check leaves behind. It still
    // counts towards the daily limit, so the automatic check does not fetch and there is no result
    // to show.
    writeUpdateStateFile (stateFile(), { clock.get() - hour, 0, {} });

    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    EXPECT_EQ (script->fetches(), 0);
    EXPECT_EQ (manager->getStatus().state, UpdateState::failed);
    EXPECT_EQ (manager->getStatus().message, "The last update attempt did not complete successfully. You can retry manually.");

    respond (upToDateManifest);
    // The clock need not move: the attempt is an hour old, well past the one-minute limit that
    // applies to manual requests.
    checkAfter (*manager, 0, true);
    EXPECT_EQ (script->fetches(), 1);
    EXPECT_EQ (manager->getStatus().state, UpdateState::upToDate);
}

TEST_F (UpdateManagerTest, AManualRetryWaitsAMinute)
{
    respond (upToDateManifest);
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));

    // 30 s after the attempt the manual request is turned down. Just the message changes, while
    // the state keeps showing the last result.
    checkAfter (*manager, 30000, true);
    EXPECT_EQ (script->fetches(), 1);
    EXPECT_EQ (manager->getStatus().state, UpdateState::upToDate);
    EXPECT_EQ (manager->getStatus().message, "Checked recently. Please wait a minute before retrying.");

    checkAfter (*manager, 29000, false);    // automatic, 59 s after the attempt: not due, nothing said
    EXPECT_EQ (script->fetches(), 1);
    EXPECT_EQ (manager->getStatus().message, upToDateText);

    respond (updateManifest);
    // 30 + 29 + 2 = 61 s. The two requests before must not count as attempts: had the first one
    // reset the time, only 31 s would have passed and this one would be refused too.
    checkAfter (*manager, 2000, true);      // 61 s after the attempt
    EXPECT_EQ (script->fetches(), 2);
    EXPECT_EQ (manager->getStatus().state, UpdateState::updateAvailable);
}

TEST_F (UpdateManagerTest, AttemptTimesInTheFutureDoNotBlockChecks)
{
    const auto now = clock.get();

    // An attempt recorded in the future counts as none.
    writeUpdateStateFile (stateFile(), { now + hour, now - hour, upToDateManifest });
    respond (updateManifest);
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    EXPECT_EQ (script->fetches(), 1);

    // The clock set back behind this manager's own attempt makes the check due.
    respond (upToDateManifest);
    // Sets the clock an hour before the attempt just recorded. An automatic request is used
    // because it has the stricter limit of a day.
    checkAfter (*manager, -hour, false);
    EXPECT_EQ (script->fetches(), 2);
    EXPECT_EQ (manager->getStatus().state, UpdateState::upToDate);
}

TEST_F (UpdateManagerTest, ACachedResultFromTheFutureIsNotShown)
{
    const auto now = clock.get();
    // The attempt an hour ago keeps the manager from fetching, while the success time lies an hour
    // ahead and makes the cached update unusable. With no result left to show, the state is
    // failed.
    writeUpdateStateFile (stateFile(), { now - hour, now + hour, updateManifest });

    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    EXPECT_EQ (script->fetches(), 0);
    EXPECT_EQ (manager->getStatus().state, UpdateState::failed);
}

TEST_F (UpdateManagerTest, OversizedOrTooDeepStateFilesCountAsEmpty)
{
    // One hour old, so an accepted file means no fetch and the cached result, while an ignored
    // file means no known attempt and therefore a fetch. The fetch count thus tells whether the
    // file was read.
    const auto recent = clock.get() - hour;
    const juce::String body = "{\"lastAttempt\": " + juce::String (recent) + ", \"lastSuccess\": " + juce::String (recent)
                            + ", \"manifest\": " + test::quoted (upToDateManifest) + "}";
    // Trailing spaces keep the JSON valid, so the first two rows differ in size alone: 65536 bytes
    // are accepted and one more is not. The length is measured in UTF-8 bytes, as in the file.
    const auto padded = [&] (int bytes) { return body + juce::String::repeatedString (" ", bytes - static_cast<int> (body.getNumBytesAsUTF8())); };
    // Takes off the closing brace, adds a member with 16 nested arrays and closes the object
    // again. The object is the first level, which makes 16 + 1 = 17.
    const auto deep = body.dropLastCharacters (1) + ", \"x\": " + juce::String::repeatedString ("[", 16) + juce::String::repeatedString ("]", 16) + "}";

    struct Case { const char* what; juce::String fileText; bool fetches; };

    const Case cases[] = {
        { "65536 bytes, recent attempt", padded (65536), false },
        { "65537 bytes",                 padded (65537), true },
        { "17 levels",                   deep, true },
    };

    for (const auto& c : cases)
    {
        const test::TemporaryFolder caseFolder;
        ASSERT_TRUE (stateFileIn (caseFolder.get()).replaceWithText (c.fileText)) << c.what;

        // The script and its count are shared by all rows, so each row looks at the difference.
        const auto before = script->fetches();
        respond (updateManifest);
        auto manager = makeManagerIn (caseFolder.get());
        ASSERT_TRUE (test::waitForIdle (*manager)) << c.what;

        EXPECT_EQ (script->fetches() - before, c.fetches ? 1 : 0) << c.what;
        EXPECT_EQ (manager->getStatus().state, c.fetches ? UpdateState::updateAvailable : UpdateState::upToDate) << c.what;

        // The first row does not fetch and leaves its response queued. The manager is destroyed
        // first, then the rest of the queue is dropped, so that every row starts with exactly one
        // response.
        manager.reset();
        const std::lock_guard<std::mutex> lock (script->mutex);
        script->steps.clear();
    }
}

TEST_F (UpdateManagerTest, AnAvailableUpdateSurvivesFailures)
{
    respond (updateManifest);
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    const auto firstSuccess = manager->getStatus().lastSuccessTime;

    struct Case { const char* what; std::function<void()> script; juce::String message; };

    // The lambdas queue a fault when their row runs, not when the table is built. Otherwise all
    // faults would be in the queue at once and a row that did not fetch would shift the later
    // ones.
    const Case cases[] = {
        { "network failure", [&] { script->pushResponse (0, {}, test::couldNotCheckText); }, test::couldNotCheckText + keptSuffix },
        { "server error",    [&] { script->pushResponse (503, "busy"); }, "Update server unavailable. Please try again later." + keptSuffix },
        { "bad manifest",    [&] { script->pushResponse (200, "{}"); }, "Invalid update manifest." + keptSuffix },
        { "exception",       [&] { test::ScriptedStep step; step.throws = true; script->push (step); }, "Update check failed. Please try again later." + keptSuffix },
    };

    for (const auto& c : cases)
    {
        c.script();
        // A failed check counts as an attempt as well, so each row has to move 61 s on to get past
        // the manual limit of one minute.
        checkAfter (*manager, minute + 1000, true);

        const auto status = manager->getStatus();
        EXPECT_EQ (status.state, UpdateState::updateAvailable) << c.what;
        EXPECT_EQ (status.message, c.message) << c.what;
        EXPECT_EQ (status.release.version, "0.20.0-beta.1") << c.what;
        EXPECT_EQ (status.release.updateUrl, "https://updates.tindrel.localhost/download/0.20.0-beta.1") << c.what;
        EXPECT_EQ (status.lastSuccessTime, firstSuccess) << c.what;
        EXPECT_FALSE (status.checking) << c.what;
    }

    // None of the failures touched the stored manifest, so a later process can still show the
    // update.
    EXPECT_EQ (readUpdateStateFile (stateFile()).manifest, updateManifest);
}

TEST_F (UpdateManagerTest, AnInvalidManifestFailsButKeepsTheCachedOne)
{
    const auto start = clock.get();
    respond (upToDateManifest);
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));

    respond ("{\"schemaVersion\": 2, \"releases\": []}");
    checkAfter (*manager, 2 * minute, true);

    auto status = manager->getStatus();
    // Unlike an available update, an up-to-date result does not stay on show after a failure: the
    // state turns to failed and the message has no suffix. The time of the last success is still
    // reported.
    EXPECT_EQ (status.state, UpdateState::failed);
    EXPECT_EQ (status.message, "Invalid update manifest.");
    EXPECT_EQ (status.lastSuccessTime, start);

    const auto stored = readUpdateStateFile (stateFile());
    // A failed check moves only the attempt time. Success time and manifest belong together and
    // both stay as they were.
    EXPECT_EQ (stored.lastAttempt, start + 2 * minute);
    EXPECT_EQ (stored.lastSuccess, start);
    EXPECT_EQ (stored.manifest, upToDateManifest);

    // The next cycle, not due, brings back the cached result.
    checkAfter (*manager, 1000, false);
    status = manager->getStatus();
    EXPECT_EQ (script->fetches(), 2);
    EXPECT_EQ (status.state, UpdateState::upToDate);
    EXPECT_EQ (status.message, upToDateText);
    EXPECT_EQ (status.lastSuccessTime, start);
}

TEST_F (UpdateManagerTest, ACachedManifestThatNoLongerEvaluatesIsForgotten)
{
    const auto now = clock.get();
    // Two days old, so a fetch is due. The cached text is valid JSON without any releases and
    // cannot be evaluated.
    writeUpdateStateFile (stateFile(), { now - 2 * day, now - 2 * day, "{\"schemaVersion\": 1}" });

    respond ("not json", 200);
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));

    EXPECT_EQ (manager->getStatus().state, UpdateState::failed);
    EXPECT_EQ (manager->getStatus().lastSuccessTime, 0);

    const auto stored = readUpdateStateFile (stateFile());
    // The new attempt is recorded, but success time and manifest are cleared in the file too, not
    // just in the status. The unusable text is therefore not tried again by the next process.
    EXPECT_EQ (stored.lastAttempt, now);
    EXPECT_EQ (stored.lastSuccess, 0);
    EXPECT_TRUE (stored.manifest.isEmpty());
}

TEST_F (UpdateManagerTest, ExceptionsFailTheCycleAndTheWorkerGoesOn)
{
    test::ScriptedStep step;
    step.throws = true;
    script->push (step);

    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    EXPECT_EQ (manager->getStatus().state, UpdateState::failed);
    EXPECT_EQ (manager->getStatus().message, "Update check failed. Please try again later.");

    // The lock was released and the worker still answers.
    respond (upToDateManifest);
    // Exactly one minute after the attempt is enough for a manual retry. A failed cycle does not
    // lift that limit.
    checkAfter (*manager, minute, true);
    EXPECT_EQ (script->fetches(), 2);
    EXPECT_EQ (manager->getStatus().state, UpdateState::upToDate);
}

TEST_F (UpdateManagerTest, ARequestWhileCheckingIsIgnored)
{
    test::ScriptedStep step;
    step.response = { 200, upToDateManifest, {} };
    step.blockUntilReleased = true;
    script->push (step);

    auto manager = makeManager();
    // From here on the worker is known to be inside the fetch, with its attempt already recorded,
    // so moving the clock cannot alter that check's start.
    ASSERT_TRUE (script->waitForBlockedFetch());

    // Puts a manual request past its one-minute limit. The requests below are then ignored because
    // a check is running, not because they come too early.
    clock.advance (2 * minute);
    manager->requestCheck (true);
    manager->requestCheck (false);
    EXPECT_TRUE (manager->getStatus().checking);

    script->release();
    ASSERT_TRUE (test::waitForIdle (*manager));
    std::this_thread::sleep_for (50ms);   // room for a wrongly queued cycle to show itself

    EXPECT_EQ (script->fetches(), 1);
    EXPECT_FALSE (manager->getStatus().checking);
    EXPECT_EQ (manager->getStatus().message, upToDateText);
}

TEST_F (UpdateManagerTest, DestructionDuringABlockedFetchIsPrompt)
{
    test::ScriptedStep step;
    step.blockUntilCancelled = true;
    script->push (step);

    auto manager = makeManager();
    ASSERT_TRUE (script->waitForBlockedFetch());

    // Destroying the manager on another thread lets this one measure how long it takes. The
    // destructor has to cancel the fetch, since the queued step waits for exactly that and is
    // never released.
    auto destruction = std::async (std::launch::async, [&] { manager.reset(); });
    EXPECT_EQ (destruction.wait_for (5s), std::future_status::ready);
    // Waits for the thread, which refers to the local manager, and passes on an exception if one
    // was thrown there.
    destruction.get();

    // The cancelled transport refuses every later fetch.
    EXPECT_EQ (script->fetches(), 1);
}

TEST_F (UpdateManagerTest, AnInvalidConfigurationStaysIdle)
{
    // Platform names are matched with their case, so this single change makes the configuration
    // invalid. It has to come before the manager is built from it.
    config.platform = "Windows";
    respond (updateManifest);

    auto manager = makeManager (1ms);
    auto status = manager->getStatus();
    EXPECT_EQ (status.state, UpdateState::notConfigured);
    EXPECT_EQ (status.message, "Update checks are not configured for this build.");
    EXPECT_FALSE (status.checking);

    manager->requestCheck (true);
    // A request must not set the flag here, or a caller waiting for the check to end would wait
    // for nothing.
    EXPECT_FALSE (manager->getStatus().checking);
    std::this_thread::sleep_for (20ms);     // a worker cycling every millisecond would have fetched

    EXPECT_EQ (script->fetches(), 0);
    EXPECT_EQ (manager->getStatus().state, UpdateState::notConfigured);
    EXPECT_FALSE (stateFile().exists());
}

TEST_F (UpdateManagerTest, AManagerWithoutATransportCannotStart)
{
    // The configuration is valid and just the transport is missing, so the state is failed and not
    // notConfigured. The short interval would give a running worker the chance to change the
    // status.
    Manager manager (config, folder.get(), nullptr, clock.function(), 1ms);
    const auto status = manager.getStatus();
    EXPECT_EQ (status.state, UpdateState::failed);
    EXPECT_EQ (status.message, "Update service could not start.");
    EXPECT_FALSE (status.checking);

    manager.requestCheck (true);
    EXPECT_FALSE (manager.getStatus().checking);
}

TEST_F (UpdateManagerTest, TheWorkerChecksAgainAfterADayWithoutRequests)
{
    respond (upToDateManifest);
    auto manager = makeManager (5ms);
    // Both conditions are needed: the fetch is counted while the check is still running, so the
    // count alone could let the clock move too early.
    ASSERT_TRUE (test::waitUntil ([&] { return script->fetches() == 1 && ! manager->getStatus().checking; }));

    // One millisecond short of a day, so the cycles that run during the pause find nothing due.
    clock.advance (day - 1);
    std::this_thread::sleep_for (30ms);     // several automatic cycles, none due
    EXPECT_EQ (script->fetches(), 1);
    EXPECT_EQ (manager->getStatus().state, UpdateState::upToDate);

    // Queued before the last millisecond passes, because from then on a cycle can fetch at any
    // moment.
    respond (updateManifest);
    clock.advance (1);
    ASSERT_TRUE (test::waitUntil ([&] { return manager->getStatus().state == UpdateState::updateAvailable; }));
    EXPECT_EQ (script->fetches(), 2);
}

TEST_F (UpdateManagerTest, ASecondManagerInThisProcessFindsTheLockTaken)
{
    test::ScriptedStep step;
    step.response = { 200, upToDateManifest, {} };
    step.blockUntilReleased = true;
    script->push (step);

    auto first = makeManager();
    ASSERT_TRUE (script->waitForBlockedFetch());

    // Same update target, so the same lock; fcntl alone would let this process in twice.
    const test::TemporaryFolder otherFolder;
    // An own state folder rules out the state file as the reason for standing back, which leaves
    // the lock. The manager is built directly because makeManagerIn would reset the script while
    // the first manager is using it. Both share the script, so a fetch by either would show in the
    // final count.
    auto second = std::make_unique<Manager> (config, otherFolder.get(), test::makeScriptedTransport (script), clock.function(), 60s);
    ASSERT_TRUE (test::waitForIdle (*second));
    EXPECT_EQ (second->getStatus().state, UpdateState::notChecked);
    EXPECT_EQ (second->getStatus().message, "Another instance is checking for updates.");

    script->release();
    ASSERT_TRUE (test::waitForIdle (*first));
    EXPECT_EQ (script->fetches(), 1);
}

TEST_F (UpdateManagerTest, TheSharedManagerLivesWhileSomeoneHoldsIt)
{
    // A cache of its own keeps this test apart from the manager shared by the whole process.
    SharedManagerCache cache;
    int made = 0;
    // Counts the calls, so made tells whether the cached manager was handed out or a new one was
    // built.
    const auto make = [&] { ++made; return makeManager(); };

    respond (updateManifest);
    auto editor = getOrCreateUpdateManager (cache, make);
    auto settings = getOrCreateUpdateManager (cache, make);
    EXPECT_EQ (editor.get(), settings.get());
    EXPECT_EQ (made, 1);
    ASSERT_TRUE (test::waitForIdle (*editor));

    // Watches without owning. The cache must not keep the manager alive either: after the first
    // reset it lives through the other owner, and after the second it has to be gone.
    std::weak_ptr<Manager> watcher = editor;
    editor.reset();
    EXPECT_FALSE (watcher.expired());
    settings.reset();
    EXPECT_TRUE (watcher.expired());

    // An hour is within the daily limit and no further response is queued, so the update shown
    // below has to come from the stored manifest.
    clock.advance (hour);
    auto reopened = getOrCreateUpdateManager (cache, make);
    EXPECT_EQ (made, 2);
    ASSERT_TRUE (test::waitForIdle (*reopened));
    EXPECT_EQ (script->fetches(), 1);     // the new manager read the state file instead
    EXPECT_EQ (reopened->getStatus().state, UpdateState::updateAvailable);
}

TEST (UpdateManagerSharedTest, ProcessManagerIsSharedAndEndsWithItsLastOwner)
{
    // The built-in manager checks the built-in host; only a loopback name keeps that on this machine.
    if (! getConfiguredUpdateHost().endsWith (".localhost"))
        GTEST_SKIP() << "the configured update host is not a loopback name";

    auto first = getSharedUpdateManager();
    auto second = getSharedUpdateManager();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first.get(), second.get());
    // The real state depends on how far the check has come and on the machine, so the test only
    // rules out the one that a valid built-in configuration excludes.
    EXPECT_NE (first->getStatus().state, UpdateState::notConfigured);

    std::weak_ptr<Manager> watcher = first;
    first.reset();
    second.reset();
    EXPECT_TRUE (watcher.expired());

    // A new manager must be available after the last owner has let go. Its address is not compared
    // with the old one, since the memory may be reused.
    auto third = getSharedUpdateManager();
    EXPECT_NE (third, nullptr);
}

} // namespace
} // namespace vorn::updates
