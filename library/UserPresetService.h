#pragma once

#include <JuceHeader.h>

#include "library/UserPresetInfo.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class UserPresetLibrary;

/** A folder's list of valid user presets as the service last finished it. Never changed once handed out. */
struct UserPresetList
{
    juce::File folder;
    std::vector<UserPresetInfo> presets; // display order: name ignoring case, then id
    juce::int64 revision = 0;            // raised for every new list of any folder
};

/** The user preset libraries of the process, one per folder, shared by every editor and kept while
    no editor is open. A worker thread scans the watched folders (again when the kernel reports a change
    in a folder, or the folder's own stamp changed) and runs the saves, which may wait up to a second
    for the folder's cross-process lock; callers only ever take finished lists. Destroying the service
    (the program quitting) stops a scan between two files; a save under way is finished. Window-free;
    every member may be called from any thread. */
class UserPresetService
{
public:
    UserPresetService();
    ~UserPresetService();

    /** The process's one service. */
    static UserPresetService& getInstance();

    /** Keeps folder's list up to date while watched (calls nest); the first watch of a folder the
        service has not seen yet scans it on the worker. */
    void watch (const juce::File& folder);
    void unwatch (const juce::File& folder);

    /** The latest finished list of folder; null before its first scan has finished. Never waits for a
        scan or a save. */
    std::shared_ptr<const UserPresetList> getList (const juce::File& folder) const;

    /** Raised whenever any folder's list is replaced: a cheap check before getList. */
    juce::int64 getListRevision() const noexcept { return listRevision.load(); }

    using SaveDone = std::function<void (const juce::String& error, const UserPresetInfo& saved)>;

    /** Saves a new preset into folder on the worker (UserPresetLibrary::saveNew: the empty text or
        the message for the user); the folder's list with the new preset is published first, then done
        runs on the message thread. */
    void saveNew (const juce::File& folder, const juce::MemoryBlock& state, const juce::String& name,
                  const juce::String& category, const juce::String& notes, SaveDone done);

    /** How many folders the service keeps after their last watcher left (their cache makes the next
        opening fast); the longest unwatched go first. */
    static constexpr size_t keptUnwatchedFolders = 4;

    /** The worker thread's name. */
    static constexpr const char* workerThreadName = "tindrel-presets";

private:
    struct Folder;
    struct SaveJob;

    void startWorkerIfIdle();
    void run();
    void runSave (SaveJob& job);
    void scanWatchedFolders();
    void scanFolder (Folder& folder);
    void publish (Folder& folder);
    void dropUnwatchedFolders();
    Folder& folderFor (const juce::File& folder);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::map<juce::String, std::unique_ptr<Folder>> folders; // by full path
    std::deque<std::unique_ptr<SaveJob>> saves;
    std::atomic<juce::int64> listRevision { 0 };
    std::atomic<bool> stopRequested { false }; // set once, when the service goes: scans end between two files
    juce::int64 unwatchCounter = 0;
    bool stopping = false, workerRunning = false;
    std::thread worker;
    int changeNotifier = -1; // inotify descriptor; -1 when the kernel gives none

    JUCE_DECLARE_NON_COPYABLE (UserPresetService)
};
