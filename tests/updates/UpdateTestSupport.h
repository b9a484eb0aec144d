#pragma once

// Shared pieces of the update checker tests: a private folder, a test configuration with a
// process-unique update target, manifest builders, a scripted transport and an adjustable clock.

#include "updates/Transport.h"
#include "updates/UpdateConfiguration.h"
#include "updates/UpdateManager.h"
#include "userfiles/CrossProcessLock.h"

#include <JuceHeader.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorn::updates::test
{

inline const juce::String testHost = "updates.tindrel.localhost";
inline const juce::String testManifestUrl = "https://updates.tindrel.localhost/updates/tindrel/beta.json";
inline const juce::String couldNotCheckText = "Could not check for updates. Please try again later.";
inline const juce::String timedOutText = "Update check timed out. Please try again later.";

/** A folder that exists for the life of this object. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tindrel-update-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

/** The configuration of the manifest tests: installed 0.19.1 on the beta channel for Linux. */
inline Configuration makeManifestConfiguration()
{
    Configuration c;
    c.installedVersion = "0.19.1";
    c.channel = "beta";
    c.manifestUrl = testManifestUrl;
    c.allowedHosts = testHost;
    c.platform = "linux";
    c.buildId = "df69a74a4fb547b7";
    return c;
}

/** As above, with a second allowed host unique to this process, so that the state key and the
    system-wide lock never collide with another test run on the same machine. */
inline Configuration makeManagerConfiguration()
{
    auto c = makeManifestConfiguration();
    c.allowedHosts << ",run-" << juce::String (static_cast<int> (::getpid())) << ".tindrel.localhost";
    return c;
}

/** Removes the lock file that JUCE leaves in the shared temporary folder. */
inline void removeLockFile (const Configuration& c)
{
    const auto name = Manager::makeLockName (Manager::makeStateKey (c));
    CrossProcessLock::getLockFile (name).deleteFile();
}

inline juce::String quoted (const juce::String& text) { return juce::JSON::toString (text); }

/** One release object as an ordered list of key and raw JSON value. */
struct ReleaseFields
{
    std::vector<std::pair<juce::String, juce::String>> fields {
        { "version", quoted ("0.20.0-beta.1") },
        { "channel", quoted ("beta") },
        { "platform", quoted ("linux") },
        { "updateUrl", quoted ("https://updates.tindrel.localhost/download/0.20.0-beta.1") },
        { "releaseNotesUrl", quoted ("https://updates.tindrel.localhost/notes/0.20.0-beta.1") },
        { "message", quoted ("New filters and a faster start.") }
    };

    /** Sets a field to a raw JSON value, adding it when missing. */
    ReleaseFields& raw (const juce::String& key, const juce::String& jsonValue)
    {
        for (auto& f : fields)
            if (f.first == key)
            {
                f.second = jsonValue;
                return *this;
            }

        fields.emplace_back (key, jsonValue);
        return *this;
    }

    ReleaseFields& text (const juce::String& key, const juce::String& value) { return raw (key, quoted (value)); }

    ReleaseFields& without (const juce::String& key)
    {
        fields.erase (std::remove_if (fields.begin(), fields.end(), [&] (const auto& f) { return f.first == key; }), fields.end());
        return *this;
    }

    juce::String toJson() const
    {
        juce::StringArray parts;

        for (const auto& f : fields)
            parts.add (quoted (f.first) + ": " + f.second);

        return "{" + parts.joinIntoString (", ") + "}";
    }
};

inline juce::String makeManifest (const std::vector<ReleaseFields>& releases, const juce::String& schemaVersion = "1")
{
    juce::StringArray parts;

    for (const auto& r : releases)
        parts.add (r.toJson());

    return "{\"schemaVersion\": " + schemaVersion + ", \"releases\": [" + parts.joinIntoString (", ") + "]}";
}

inline ReleaseFields releaseWithVersion (const juce::String& version)
{
    return ReleaseFields().text ("version", version);
}

/** Polls until the condition holds or about five seconds have passed. */
inline bool waitUntil (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

inline bool waitForIdle (const Manager& manager)
{
    return waitUntil ([&] { return ! manager.getStatus().checking; });
}

/** Wall clock under the test's control. */
struct FakeClock
{
    std::shared_ptr<std::atomic<juce::int64>> now = std::make_shared<std::atomic<juce::int64>> (1700000000000);

    Manager::Clock function() const
    {
        return [time = now] { return time->load(); };
    }

    void advance (juce::int64 milliseconds) { *now += milliseconds; }
    void set (juce::int64 milliseconds) { *now = milliseconds; }
    juce::int64 get() const { return now->load(); }
};

/** What a scripted fetch does. */
struct ScriptedStep
{
    Transport::Response response { 200, {}, {} };
    bool blockUntilCancelled = false;   // hold the fetch until cancel() (then fail like a cancelled stream)
    bool blockUntilReleased = false;    // hold the fetch until the script releases it
    bool throws = false;
    std::function<void()> atFetch;      // runs when the fetch starts (e.g. to inspect the state file)
};

/** The shared script of a ScriptedTransport, kept by the test after the manager owns the transport. */
struct TransportScript
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ScriptedStep> steps;
    ScriptedStep fallback;              // used when the queue is empty
    std::vector<juce::String> urls;
    int fetchCount = 0;
    int blockedFetches = 0;
    bool cancelled = false;
    bool released = false;

    void push (ScriptedStep step)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        steps.push_back (std::move (step));
    }

    void pushResponse (int statusCode, const juce::String& body, const juce::String& error = {})
    {
        ScriptedStep step;
        step.response = { statusCode, body, error };
        push (std::move (step));
    }

    int fetches()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return fetchCount;
    }

    bool waitForBlockedFetch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        // Returns as soon as the fetch blocks; the bound only ends a test whose worker never fetches (a
        // loaded two-core machine can take seconds to run it).
        return changed.wait_for (lock, std::chrono::seconds (30), [this] { return blockedFetches > 0; });
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            released = true;
        }

        changed.notify_all();
    }
};

class ScriptedTransport final : public Transport
{
public:
    explicit ScriptedTransport (std::shared_ptr<TransportScript> s) : script (std::move (s)) {}

    Response fetch (const juce::String& url) override
    {
        ScriptedStep step;

        {
            const std::lock_guard<std::mutex> lock (script->mutex);

            if (script->cancelled)
                return { 0, {}, "Cancelled" };

            ++script->fetchCount;
            script->urls.push_back (url);

            if (script->steps.empty())
            {
                step = script->fallback;
            }
            else
            {
                step = std::move (script->steps.front());
                script->steps.pop_front();
            }
        }

        if (step.atFetch)
            step.atFetch();

        if (step.throws)
            throw std::runtime_error ("scripted failure");

        if (step.blockUntilCancelled || step.blockUntilReleased)
        {
            std::unique_lock<std::mutex> lock (script->mutex);
            ++script->blockedFetches;
            script->changed.notify_all();
            script->changed.wait (lock, [&] { return script->cancelled || (step.blockUntilReleased && script->released); });

            if (script->cancelled)
                return { 0, {}, couldNotCheckText };
        }

        return step.response;
    }

    void cancel() override
    {
        {
            const std::lock_guard<std::mutex> lock (script->mutex);
            script->cancelled = true;
        }

        script->changed.notify_all();
    }

private:
    std::shared_ptr<TransportScript> script;
};

inline std::unique_ptr<Transport> makeScriptedTransport (const std::shared_ptr<TransportScript>& script)
{
    return std::make_unique<ScriptedTransport> (script);
}

} // namespace vorn::updates::test
