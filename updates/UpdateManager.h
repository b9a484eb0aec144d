#pragma once

#include "updates/Transport.h"
#include "updates/UpdateConfiguration.h"
#include "updates/UpdateStatus.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vorn::updates
{

/** The update checker of a process. A worker thread checks the release manifest at once, then at
    most once every 24 hours (a manual request may check again after a minute), shares its state file
    and a system-wide lock with every process that has the same update target, and publishes the
    result as an UpdateStatus that the interface reads at any time. Nothing is downloaded. */
class Manager
{
public:
    /** Wall-clock time in milliseconds since 1970. */
    using Clock = std::function<juce::int64()>;

    static constexpr juce::int64 checkIntervalMs = 86400000;   // 24 hours between automatic checks
    static constexpr juce::int64 manualRetryMs = 60000;        // a manual check may follow after a minute

    /** The built-in configuration, the default state folder and an HTTPS transport. */
    Manager();

    Manager (Configuration configuration, juce::File stateFolder, std::unique_ptr<Transport> transport);

    /** As above with the wall clock and the idle time between worker cycles replaced (for tests). */
    Manager (Configuration configuration, juce::File stateFolder, std::unique_ptr<Transport> transport,
             Clock clock, std::chrono::milliseconds cycleInterval = std::chrono::seconds (60));

    /** Cancels a fetch in progress and waits for the worker to end. */
    ~Manager();

    /** Asks the worker for a check; ignored while one is pending or running, or when the manager is
        idle. The update panel passes true. */
    void requestCheck (bool manual);

    UpdateStatus getStatus() const;

    /** The configuration this manager checks with (its allowed hosts decide which links may open). */
    const Configuration& getConfiguration() const noexcept { return config; }

    /** Lower-case hex of the 64-bit hash of the update target; names the state file and the lock. */
    juce::String getStateKey() const;

    static juce::String makeStateKey (const Configuration& configuration);
    static juce::String makeLockName (const juce::String& stateKey);
    static juce::File getDefaultStateFolder();

private:
    void runWorker();
    void performCheck (bool manual);
    void saveStateFile (juce::int64 lastSuccess, const juce::String& manifest);
    void publishFailureKeepingUpdate (const juce::String& failureText);

    const Configuration config;
    const juce::File stateFile;
    std::unique_ptr<Transport> transport;
    mutable std::mutex mutex;               // guards status, stop, checkRequested and manualCheck
    std::condition_variable wake;
    UpdateStatus status;
    bool stop = false;
    bool checkRequested = true;             // so that the worker checks at once
    bool manualCheck = false;
    juce::int64 lastAttemptTime = 0;        // the worker's own last attempt
    const Clock clock;
    const std::chrono::milliseconds cycleInterval;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (Manager)
};

} // namespace vorn::updates
