#include "library/UserPresetService.h"

#include "LibraryTestSupport.h"
#include "library/UserPresetLibrary.h"
#include "library/UserPresetSubscription.h"
#include "tests/MessagePump.h"
#include "userfiles/CrossProcessLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace librarytest;

// The service's worker hands its results over through the message queue.
bool serviceWaitUntil (const std::function<bool()>& done)
{
    return testpump::pumpUntil (done, 5000);
}

void writePresets (const juce::File& folder, int count)
{
    const auto sound = makeSoundState();
    for (int i = 1; i <= count; ++i)
        writePreset (folder, makePresetBlob (sound, makeId (i), "Sound " + juce::String (i)), makeId (i));
}

// The first watcher's list comes from the worker; a later watcher takes the kept list at once and the
// worker's look at the unchanged folder opens no file.
TEST (UserPresetServiceTest, ListsAreScannedOnceAndKeptForTheNextWatcher)
{
    const TemporaryFolder folder;
    writePresets (folder.get(), 3);
    UserPresetService service;

    {
        UserPresetSubscription first (folder.get(), service);
        ASSERT_TRUE (serviceWaitUntil ([&] { return first.takeLatestList(); }));
        EXPECT_EQ (first.getPresets().size(), 3u);
        EXPECT_FALSE (first.takeLatestList());
    }

    // A fourth preset, written elsewhere and renamed in as the library's writer does.
    const TemporaryFolder staging;
    const auto fourth = writePreset (staging.get(), makePresetBlob (makeSoundState(), makeId (4), "Sound 4"), makeId (4));

    const int opens = countFileOpens (folder.get(), [&]
    {
        UserPresetSubscription second (folder.get(), service);
        EXPECT_EQ (second.getPresets().size(), 3u) << "taken at once from the kept list";

        ASSERT_TRUE (fourth.moveFileTo (folder.get().getChildFile (fourth.getFileName())));
        EXPECT_TRUE (serviceWaitUntil ([&] { second.takeLatestList(); return second.getPresets().size() == 4; }));
    });
    EXPECT_EQ (opens, 1) << "only the new file was opened";
}

// A save waits for the folder's lock on the worker, never on the calling thread.
TEST (UserPresetServiceTest, SavesWaitForTheLockOnTheWorker)
{
    const TemporaryFolder folder;
    UserPresetService service;
    UserPresetSubscription presets (folder.get(), service);

    CrossProcessLock lock (UserPresetLibrary::makeLockName (folder.get()));
    ASSERT_TRUE (lock.tryEnter());

    juce::String error = "not done";
    UserPresetInfo saved;
    presets.saveNew (makeSoundState(), "Held", "", "", [&] (const juce::String& e, const UserPresetInfo& s)
    {
        error = e;
        saved = s;
    });
    lock.exit(); // were the save waiting here, it would have given up: the lock was held throughout

    ASSERT_TRUE (serviceWaitUntil ([&] { return error != "not done"; }));
    EXPECT_EQ (error, "");
    EXPECT_EQ (saved.name, "Held");
    EXPECT_TRUE (presets.takeLatestList()) << "the list with the new preset is out before the caller hears";
    ASSERT_EQ (presets.getPresets().size(), 1u);
    EXPECT_EQ (presets.getPresets()[0].id, saved.id);

    // Held for longer than a second: the user is told, nothing is written.
    ASSERT_TRUE (lock.tryEnter());
    error = "not done";
    presets.saveNew (makeSoundState(), "Busy", "", "", [&] (const juce::String& e, const UserPresetInfo&) { error = e; });
    ASSERT_TRUE (serviceWaitUntil ([&] { return error != "not done"; }));
    EXPECT_EQ (error, "The library is busy. Please try again.");
    EXPECT_EQ (folder.get().findChildFiles (juce::File::findFiles, false, "*.vorn").size(), 1);
}

// Folders nobody watches any more are kept, the longest unwatched dropped beyond a few.
TEST (UserPresetServiceTest, KeepsOnlyTheLatestUnwatchedFolders)
{
    const TemporaryFolder root;
    UserPresetService service;
    std::vector<juce::File> folders;

    for (size_t i = 0; i < UserPresetService::keptUnwatchedFolders + 2; ++i)
    {
        folders.push_back (root.get().getChildFile ("f" + juce::String ((int) i)));
        folders.back().createDirectory();
        UserPresetSubscription presets (folders.back(), service);
        ASSERT_TRUE (serviceWaitUntil ([&] { return service.getList (folders.back()) != nullptr; }));
    }

    // The worker ends once nothing is watched; a last watch makes it look again and drop.
    UserPresetSubscription last (root.get(), service);
    ASSERT_TRUE (serviceWaitUntil ([&] { return service.getList (root.get()) != nullptr; }));
    EXPECT_TRUE (serviceWaitUntil ([&] { return service.getList (folders[0]) == nullptr && service.getList (folders[1]) == nullptr; }));
    EXPECT_NE (service.getList (folders.back()), nullptr);
}

// The program quits while the worker scans a folder of many presets: the scan stops at its next file
// instead of finishing the folder, so the quit does not wait for it. Counted as files opened after the
// service was told to go.
TEST (UserPresetServiceTest, DestroyingTheServiceStopsAScanBetweenFiles)
{
    const TemporaryFolder folder;
    constexpr int presetCount = 4000;

    // Small files that the list takes: the root element is all a scan reads.
    for (int i = 1; i <= presetCount; ++i)
    {
        juce::XmlElement root ("Tindrel");
        root.setAttribute ("factoryIndex", -1);
        root.setAttribute ("userPresetId", makeId (i));
        root.setAttribute ("userPresetName", "Sound " + juce::String (i));
        root.setAttribute ("userPresetCategory", "Pads");
        writePreset (folder.get(), toBlob (root), makeId (i));
    }

    const int notifier = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (notifier, 0);
    ASSERT_GE (::inotify_add_watch (notifier, folder.get().getFullPathName().toRawUTF8(), IN_OPEN), 0);

    const auto takeOpens = [notifier]
    {
        int opens = 0;
        alignas (struct inotify_event) char buffer[65536];
        for (;;)
        {
            const auto got = ::read (notifier, buffer, sizeof (buffer));
            if (got <= 0)
                return opens;
            for (const char* p = buffer; p < buffer + got;)
            {
                const auto* event = reinterpret_cast<const struct inotify_event*> (p);
                opens += (event->mask & IN_ISDIR) == 0 ? 1 : 0;
                p += sizeof (struct inotify_event) + event->len;
            }
        }
    };

    auto service = std::make_unique<UserPresetService>();
    service->watch (folder.get());

    // The scan is under way once the worker has opened its first file.
    int openedBefore = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
         openedBefore == 0 && std::chrono::steady_clock::now() < end;)
    {
        openedBefore += takeOpens();
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    ASSERT_GT (openedBefore, 0);
    openedBefore += takeOpens();

    service->unwatch (folder.get());
    service.reset();
    const int openedAfter = takeOpens();
    ::close (notifier);

    EXPECT_LT (openedBefore, presetCount / 2) << "the scan had not got far when the program quit";
    EXPECT_LE (openedAfter, 20) << "files opened after the program quit";
}

} // namespace
