/*
 * Runs the update checks on one worker thread and publishes each outcome into a status that other
 * threads copy under the mutex. Requests only set flags and wake the worker, which then takes the
 * cross-process lock, shows the stored result, decides whether a check is due, records the
 * attempt, fetches and evaluates. The mutex is held just for short status changes and never during
 * the fetch, so readers don't wait for the network. A failed check leaves an already announced
 * update in place.
 */
#include "updates/UpdateManager.h"

#include "updates/HttpTransport.h"
#include "updates/ManifestEvaluation.h"
#include "userfiles/CrossProcessLock.h"
#include "userfiles/UserDataFolder.h"
#include "updates/UpdateStateFile.h"

#include <stdexcept>

namespace vorn::updates
{

namespace
{
    const char* const notConfiguredText = "Update checks are not configured for this build.";
    const char* const couldNotStartText = "Update service could not start.";
    const char* const lockBusyText = "Another instance is checking for updates.";
    const char* const checkedRecentlyText = "Checked recently. Please wait a minute before retrying.";
    const char* const lastAttemptIncompleteText = "The last update attempt did not complete successfully. You can retry manually.";
    const char* const serverUnavailableText = "Update server unavailable. Please try again later.";
    const char* const checkFailedText = "Update check failed. Please try again later.";
    const char* const keptResultSuffix = " Showing the last successful result.";
} // namespace

Manager::Manager()
    : Manager (getBuildConfiguration(), getDefaultStateFolder(), std::make_unique<HttpTransport> (HttpTransport::defaultTimeoutMs))
{
}

Manager::Manager (Configuration configuration, juce::File stateFolder, std::unique_ptr<Transport> fetcher)
    : Manager (std::move (configuration), std::move (stateFolder), std::move (fetcher), {})
{
}

// The initialiser of stateFile reads config, so config must stay declared before it in the class.
// An invalid configuration or a failed start leaves the worker unstarted, and requestCheck then
// does nothing.
Manager::Manager (Configuration configuration, juce::File stateFolder, std::unique_ptr<Transport> fetcher,
                  Clock wallClock, std::chrono::milliseconds idleTime)
    : config (std::move (configuration)),
      stateFile (stateFolder.getChildFile (makeStateKey (config) + ".json")),
      transport (std::move (fetcher)),
      clock (wallClock ? std::move (wallClock) : Clock ([] { return juce::Time::currentTimeMillis(); })),
      cycleInterval (idleTime)
{
    if (! config.isValid())
    {
        status.state = UpdateState::notConfigured;
        status.message = notConfiguredText;
        return;
    }

    try
    {
        if (transport == nullptr)
            throw std::invalid_argument ("no transport");

        // Set before the thread exists, so it needs no lock and the first status read already
        // shows a check under way.
        status.checking = true;
        worker = std::thread ([this] { runWorker(); });
    }
    catch (...)
    {
        status = {};
        status.state = UpdateState::failed;
        status.message = couldNotStartText;
    }
}

Manager::~Manager()
{
    {
        // Changing stop under the mutex keeps the worker from testing its wait condition and then
        // sleeping through the notification.
        const std::lock_guard<std::mutex> lock (mutex);
        stop = true;
    }

    // The worker may be inside fetch, where the condition variable can't reach it, so the
    // transport is cancelled before the join.
    if (transport != nullptr)
        transport->cancel();

    wake.notify_all();

    if (worker.joinable())
        worker.join();
}

void Manager::requestCheck (bool manual)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);

        // The checking flag covers both a pending and a running check, so a manual request made
        // during an automatic one is dropped, not queued.
        if (! worker.joinable() || stop || status.checking)
            return;

        checkRequested = true;
        manualCheck = manual;
        status.checking = true;
    }

    wake.notify_all();
}

UpdateStatus Manager::getStatus() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return status;
}

juce::String Manager::getStateKey() const
{
    return makeStateKey (config);
}

// Each field that selects a manifest or its rules takes part, so a change to one gives a separate
// state file and lock. The installed version is left out, so builds of different versions with the
// same target share their history.
juce::String Manager::makeStateKey (const Configuration& configuration)
{
    const auto target = configuration.manifestUrl + "|" + configuration.channel + "|" + configuration.audience
                      + "|" + configuration.platform + "|" + configuration.allowedHosts;

    return juce::String::toHexString (target.hashCode64());
}

juce::String Manager::makeLockName (const juce::String& stateKey)
{
    return "TindrelUpdates-" + stateKey;
}

juce::File Manager::getDefaultStateFolder()
{
    return getUserDataFolder().getChildFile ("Updates");
}

void Manager::runWorker()
{
    for (;;)
    {
        bool manual = false;

        {
            std::unique_lock<std::mutex> lock (mutex);
            // A timeout also falls through to a check, with manual still false; performCheck then
            // decides whether enough time has passed. The first pass doesn't wait, because
            // checkRequested starts as true.
            wake.wait_for (lock, cycleInterval, [this] { return stop || checkRequested; });

            if (stop)
                return;

            manual = manualCheck;
            checkRequested = false;
            manualCheck = false;
            status.checking = true;
        }

        try
        {
            // An exception leaving the thread function would end the process, and checking would
            // otherwise stay set and block later requests.
            performCheck (manual);
        }
        catch (...)
        {
            publishFailureKeepingUpdate (checkFailedText);
        }
    }
}

void Manager::publishFailureKeepingUpdate (const juce::String& failureText)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (status.state == UpdateState::updateAvailable)
    {
        status.message = failureText + keptResultSuffix;
    }
    else
    {
        status.state = UpdateState::failed;
        status.message = failureText;
    }

    status.checking = false;
}

// The lock object lives until the function returns, so the read, the fetch and both writes of the
// state file form one unit towards other processes.
void Manager::performCheck (bool manual)
{
    const auto now = clock();

    CrossProcessLock checkLock (makeLockName (getStateKey()));

    // No attempt is recorded here, so the next cycle may try again; the state and release already
    // shown stay as they are.
    if (! checkLock.tryEnter())
    {
        const std::lock_guard<std::mutex> lock (mutex);
        status.checking = false;
        status.message = lockBusyText;
        return;
    }

    const auto stored = readUpdateStateFile (stateFile);
    auto lastSuccess = stored.lastSuccess;
    auto manifest = stored.manifest;

    // Show the last known result while the check goes on.
    if (lastSuccess >= 1 && lastSuccess <= now && manifest.isNotEmpty())
    {
        // The file holds the manifest text and not a verdict, so it is judged again against the
        // current configuration. A text that now fails is dropped together with its success time.
        auto cached = evaluateManifest (manifest, config);

        if (cached.state == UpdateState::failed)
        {
            manifest = {};
            lastSuccess = 0;
        }
        else
        {
            cached.lastSuccessTime = lastSuccess;
            cached.checking = true;

            const std::lock_guard<std::mutex> lock (mutex);
            status = cached;
        }
    }

    // A stored attempt in the future, as after the clock was set back, counts as none, so it can't
    // hold off checks. The worker's own time still limits the rate when the file couldn't be
    // written.
    const auto fileLastAttempt = stored.lastAttempt > now ? 0 : stored.lastAttempt;
    const auto last = juce::jmax (lastAttemptTime, fileLastAttempt);
    // With last at 100000, a manual check is due from 160000 and an automatic one from 86500000.
    const bool due = last <= 0
                  || last > now
                  || now - last >= checkIntervalMs
                  || (manual && now - last >= manualRetryMs);

    if (! due)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        status.checking = false;

        if (manual)
        {
            status.message = checkedRecentlyText;
        }
        else if (status.state == UpdateState::notChecked)
        {
            status.state = UpdateState::failed;
            status.message = lastAttemptIncompleteText;
        }

        return;
    }

    // The attempt is recorded before the network is touched.
    lastAttemptTime = now;
    // A process that ends during the fetch has thus still used up the attempt for the others. The
    // earlier success and manifest are written back with it, so a failed fetch doesn't erase them.
    saveStateFile (lastSuccess, manifest);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        status.checking = true;
    }

    const auto response = transport->fetch (config.manifestUrl);

    UpdateStatus next;

    if (response.error.isNotEmpty())
    {
        next.state = UpdateState::failed;
        next.message = response.error;
    }
    else if (response.statusCode == 200)
    {
        next = evaluateManifest (response.body, config);
    }
    else
    {
        next.state = UpdateState::failed;
        next.message = serverUnavailableText;
    }

    // Only a manifest that evaluates well replaces the stored one. The clock is read again because
    // the fetch may have taken a while since now was taken.
    if (next.state != UpdateState::failed)
    {
        manifest = response.body;
        lastSuccess = clock();
        saveStateFile (lastSuccess, manifest);
    }

    next.lastSuccessTime = lastSuccess;

    const std::lock_guard<std::mutex> lock (mutex);

    // An update already shown survives a failed check; the message says what happened.
    if (next.state == UpdateState::failed && status.state == UpdateState::updateAvailable)
    {
        status.message = next.message + keptResultSuffix;
        status.checking = false;
    }
    else
    {
        status = next;
    }
}

// Writes lastAttemptTime as it stands, so performCheck sets that first; both calls come from the
// worker while it holds the cross-process lock.
void Manager::saveStateFile (juce::int64 lastSuccess, const juce::String& manifest)
{
    // A failed write is not fatal: the next check reads whatever is there.
    writeUpdateStateFile (stateFile, { lastAttemptTime, lastSuccess, manifest });
}

} // namespace vorn::updates
