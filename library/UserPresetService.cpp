#include "library/UserPresetService.h"

#include "library/UserPresetLibrary.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// What the kernel reports for a folder whose entries may have changed: files added, removed, renamed,
// written, touched, or the folder itself moved or removed.
constexpr uint32_t folderChangeEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                                      | IN_ATTRIB | IN_MODIFY | IN_DELETE_SELF | IN_MOVE_SELF;

// The folder's own identity and times: a change shows entries added, removed or renamed where no
// change events come (a network file system written by another machine). Zero for a missing folder.
using FolderStamp = std::array<juce::int64, 4>;

FolderStamp stampFolder (const juce::File& folder)
{
    struct stat info {};

    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return {};

    return { (juce::int64) info.st_ino, (juce::int64) info.st_dev,
             (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec,
             (juce::int64) info.st_ctim.tv_sec * 1000000000 + info.st_ctim.tv_nsec };
}

constexpr auto roundInterval = std::chrono::seconds (1);
} // namespace

struct UserPresetService::Folder
{
    explicit Folder (juce::File f) : folder (std::move (f)) {}

    const juce::File folder;

    // Under the service's mutex.
    int watchers = 0;
    juce::int64 unwatchedAt = 0;
    bool scanRequested = true;
    std::shared_ptr<const UserPresetList> list;

    // The worker's alone.
    std::unique_ptr<UserPresetLibrary> library;
    int notifierWatch = -1;
    FolderStamp stamp {};
    bool changed = true;
};

struct UserPresetService::SaveJob
{
    juce::File folder;
    juce::MemoryBlock state;
    juce::String name, category, notes;
    SaveDone done;
};

UserPresetService::UserPresetService()
    : changeNotifier (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
{
}

UserPresetService::~UserPresetService()
{
    // Before the mutex: a scan under way sees it at its next file, not at its end.
    stopRequested = true;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }
    wake.notify_all();

    if (worker.joinable())
        worker.join();

    if (changeNotifier >= 0)
        ::close (changeNotifier);
}

UserPresetService& UserPresetService::getInstance()
{
    static UserPresetService service;
    return service;
}

UserPresetService::Folder& UserPresetService::folderFor (const juce::File& folder)
{
    auto& entry = folders[folder.getFullPathName()];

    if (entry == nullptr)
        entry = std::make_unique<Folder> (folder);

    return *entry;
}

void UserPresetService::watch (const juce::File& folder)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& entry = folderFor (folder);

        // A folder that nobody watched was not followed meanwhile: look at it again now.
        if (entry.watchers++ == 0)
            entry.scanRequested = true;

        startWorkerIfIdle();
    }
    wake.notify_all();
}

void UserPresetService::unwatch (const juce::File& folder)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (const auto found = folders.find (folder.getFullPathName()); found != folders.end() && found->second->watchers > 0)
        if (--found->second->watchers == 0)
            found->second->unwatchedAt = ++unwatchCounter;
}

std::shared_ptr<const UserPresetList> UserPresetService::getList (const juce::File& folder) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    const auto found = folders.find (folder.getFullPathName());
    return found != folders.end() ? found->second->list : nullptr;
}

void UserPresetService::saveNew (const juce::File& folder, const juce::MemoryBlock& state, const juce::String& name,
                                 const juce::String& category, const juce::String& notes, SaveDone done)
{
    auto job = std::make_unique<SaveJob>();
    job->folder = folder;
    job->state = state;
    job->name = name;
    job->category = category;
    job->notes = notes;
    job->done = std::move (done);

    {
        const std::lock_guard<std::mutex> lock (mutex);
        saves.push_back (std::move (job));
        startWorkerIfIdle();
    }
    wake.notify_all();
}

// Called with the mutex held. A worker that found nothing to do has ended (or is ending: it clears
// workerRunning as the last thing it does under the mutex), so joining it here is quick.
void UserPresetService::startWorkerIfIdle()
{
    if (workerRunning || stopping)
        return;

    if (worker.joinable())
        worker.join();

    workerRunning = true;
    worker = std::thread ([this] { run(); });
}

void UserPresetService::run()
{
    // Named for tools that list threads (and the benchmark that measures its idle cost).
    ::pthread_setname_np (::pthread_self(), workerThreadName);

    std::unique_lock<std::mutex> lock (mutex);

    while (! stopping)
    {
        if (! saves.empty())
        {
            auto job = std::move (saves.front());
            saves.pop_front();
            lock.unlock();
            runSave (*job);
            lock.lock();
            continue;
        }

        lock.unlock();
        scanWatchedFolders();
        lock.lock();

        const bool anyWatched = std::any_of (folders.begin(), folders.end(),
                                             [] (const auto& entry) { return entry.second->watchers > 0; });

        // Nothing to follow and nothing to save: the worker ends; the next watch or save starts one.
        if (! anyWatched && saves.empty())
            break;

        wake.wait_for (lock, roundInterval, [this]
        {
            return stopping || ! saves.empty()
                || std::any_of (folders.begin(), folders.end(), [] (const auto& entry)
                                { return entry.second->watchers > 0 && entry.second->scanRequested; });
        });
    }

    workerRunning = false;
}

void UserPresetService::runSave (SaveJob& job)
{
    Folder* folder = nullptr;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        folder = &folderFor (job.folder);
    }

    UserPresetInfo saved;
    juce::String error;

    if (folder->library == nullptr)
    {
        folder->library = std::make_unique<UserPresetLibrary> (folder->folder, &stopRequested);
        folder->library->rescan();
    }

    error = folder->library->saveNew (job.state, job.name, job.category, job.notes, saved);

    // The list with the new preset is out before the caller hears of it.
    if (folder->library->rescan() || getList (folder->folder) == nullptr)
        publish (*folder);

    juce::MessageManager::callAsync ([done = std::move (job.done), error, saved]
    {
        if (done)
            done (error, saved);
    });
}

void UserPresetService::scanWatchedFolders()
{
    struct Round
    {
        Folder* folder;
        bool watched, requested;
    };
    std::vector<Round> round;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        for (auto& [path, folder] : folders)
        {
            round.push_back ({ folder.get(), folder->watchers > 0, folder->watchers > 0 && folder->scanRequested });
            if (folder->watchers > 0)
                folder->scanRequested = false;
        }
    }

    // What the kernel reported since the last round.
    if (changeNotifier >= 0)
    {
        alignas (struct inotify_event) char buffer[16384];

        for (;;)
        {
            const auto got = ::read (changeNotifier, buffer, sizeof (buffer));

            if (got <= 0)
                break;

            for (const char* p = buffer; p < buffer + got;)
            {
                const auto* event = reinterpret_cast<const struct inotify_event*> (p);

                for (auto& entry : round)
                    if ((event->mask & IN_Q_OVERFLOW) != 0 || entry.folder->notifierWatch == event->wd)
                        entry.folder->changed = true;

                if ((event->mask & IN_IGNORED) != 0)
                    for (auto& entry : round)
                        if (entry.folder->notifierWatch == event->wd)
                            entry.folder->notifierWatch = -1;

                p += sizeof (struct inotify_event) + event->len;
            }
        }
    }

    for (auto& entry : round)
    {
        if (stopRequested)
            return;

        auto& folder = *entry.folder;

        if (! entry.watched)
        {
            // Not followed while nobody watches: looked at again on the next watch.
            if (folder.notifierWatch >= 0)
                ::inotify_rm_watch (changeNotifier, folder.notifierWatch);
            folder.notifierWatch = -1;
            folder.changed = true;
            continue;
        }

        if (folder.notifierWatch < 0 && changeNotifier >= 0)
        {
            folder.notifierWatch = ::inotify_add_watch (changeNotifier, folder.folder.getFullPathName().toRawUTF8(),
                                                        folderChangeEvents);
            folder.changed = true; // anything may have happened before the watch
        }

        if (const auto stamp = stampFolder (folder.folder); stamp != folder.stamp)
        {
            folder.stamp = stamp;
            folder.changed = true;
        }

        // Without change events from the kernel, every round looks at every file's stamp.
        if (entry.requested || folder.changed || folder.library == nullptr || changeNotifier < 0)
            scanFolder (folder);
    }

    dropUnwatchedFolders();
}

void UserPresetService::scanFolder (Folder& folder)
{
    folder.changed = false;

    // A scan cut short by the stop is not a list to hand out.
    const auto publishUnlessStopped = [this, &folder]
    {
        if (! stopRequested)
            publish (folder);
    };

    if (folder.library == nullptr)
    {
        folder.library = std::make_unique<UserPresetLibrary> (folder.folder, &stopRequested);
        folder.library->rescan();
        publishUnlessStopped();
        return;
    }

    if (folder.library->rescan() || getList (folder.folder) == nullptr)
        publishUnlessStopped();
}

void UserPresetService::publish (Folder& folder)
{
    auto list = std::make_shared<UserPresetList>();
    list->folder = folder.folder;
    list->presets = folder.library->getPresets();
    list->revision = ++listRevision;

    const std::lock_guard<std::mutex> lock (mutex);
    folder.list = std::move (list);
}

void UserPresetService::dropUnwatchedFolders()
{
    const std::lock_guard<std::mutex> lock (mutex);
    std::vector<std::pair<juce::int64, juce::String>> unwatched;

    for (const auto& [path, folder] : folders)
        if (folder->watchers == 0 && folder->notifierWatch < 0)
            unwatched.emplace_back (folder->unwatchedAt, path);

    if (unwatched.size() <= keptUnwatchedFolders)
        return;

    std::sort (unwatched.begin(), unwatched.end());

    for (size_t i = 0; i + keptUnwatchedFolders < unwatched.size(); ++i)
        folders.erase (unwatched[i].second);
}
