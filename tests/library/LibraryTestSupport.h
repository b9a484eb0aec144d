#pragma once

// Helpers shared by the sound library tests: a private folder, sound blobs made by a processor, user
// preset files written as the library writes them, and the files a folder holds.

#include "engine/VornProcessor.h"
#include "tests/engine/StateTestSupport.h"
#include "library/FactoryCatalogue.h"
#include "library/PresetIdentity.h"
#include "library/PresetListEntry.h"
#include "library/UserPresetInfo.h"

#include <JuceHeader.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <vector>
#include <sys/inotify.h>
#include <sys/time.h>
#include <unistd.h>

namespace librarytest
{

class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tindrel-library-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively (false); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

/** The current sound of a freshly made processor (on the heap: a processor is megabytes, and a test
    that calls this from several places inlined would hold one per place on its stack). */
inline juce::MemoryBlock makeSoundState()
{
    const auto processor = std::make_unique<VornProcessor>();
    juce::MemoryBlock state;
    processor->getPresetState (state);
    return state;
}

// Blob helpers shared with the state tests.
using statetest::parseBlob;
using statetest::textToBlob;
using statetest::toBlob;

inline juce::String makeId (int n)
{
    return juce::String::toHexString (n).paddedLeft ('0', 32);
}

/** The browser's factory entries as the editor makes them. */
inline std::vector<PresetListEntry> factoryBrowserEntries()
{
    std::vector<PresetListEntry> entries;
    for (int i = 0; i < vorn::factoryEntryCount; ++i)
    {
        const auto& row = vorn::factoryPresetTags[(size_t) i];
        entries.push_back ({ i, row.name, row.category, {}, row.tags });
    }
    return entries;
}

/** The sound state stamped with a user identity, as a user preset file holds it. */
inline juce::MemoryBlock makePresetBlob (const juce::MemoryBlock& sound, const juce::String& id,
                                         const juce::String& name, const juce::String& category = "Pads",
                                         const juce::String& notes = {})
{
    auto tree = juce::ValueTree::fromXml (*parseBlob (sound));
    UserPresetInfo identity;
    identity.id = id;
    identity.name = name;
    identity.category = category;
    identity.notes = notes;
    setPresetIdentity (tree, identity);
    return toBlob (*tree.createXml());
}

inline juce::File writePreset (const juce::File& folder, const juce::MemoryBlock& blob, const juce::String& id)
{
    const auto file = folder.getChildFile (id + ".vorn");
    file.replaceWithData (blob.getData(), blob.getSize());
    return file;
}

inline juce::MemoryBlock readAll (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

/** Every entry of a folder, hidden ones included. */
inline juce::StringArray listNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*",
                                                            juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}

/** Sets a file's modification time to the given milliseconds since 1970. */
inline bool setModificationTimeMs (const juce::File& file, juce::int64 ms)
{
    struct timespec times[2];
    times[0].tv_sec = (time_t) (ms / 1000);
    times[0].tv_nsec = (long) (ms % 1000) * 1000000;
    times[1] = times[0];
    return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0;
}

// Counts the files (not folders) opened in a folder while a function runs.
inline int countFileOpens (const juce::File& folder, const std::function<void()>& run)
{
    const int fd = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0 || ::inotify_add_watch (fd, folder.getFullPathName().toRawUTF8(), IN_OPEN) < 0)
        return -1;

    run();

    int opens = 0;
    alignas (struct inotify_event) char buffer[65536];
    for (;;)
    {
        const auto got = ::read (fd, buffer, sizeof (buffer));
        if (got <= 0)
            break;
        for (char* p = buffer; p < buffer + got;)
        {
            const auto* event = reinterpret_cast<const struct inotify_event*> (p);
            if ((event->mask & IN_ISDIR) == 0)
                ++opens;
            p += sizeof (struct inotify_event) + event->len;
        }
    }
    ::close (fd);
    return opens;
}

} // namespace librarytest
