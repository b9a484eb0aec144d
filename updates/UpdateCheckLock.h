#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** A named system-wide lock, released when this object is destroyed. The update check tries it
    without waiting; the library's shared folders wait up to a second for it.

    It is an fcntl lock on the same file that juce::InterProcessLock uses for the name (so the two
    exclude each other across processes), taken here directly because JUCE's lock reports success
    without any lock when the lock file cannot be opened. An fcntl lock cannot exclude a second
    holder inside the same process (and is dropped when any of the process's handles on the lock
    file closes), so holders in this process are also excluded by name here. */
/** How long the savers of the shared user folders (favorites, user presets, modulation presets) wait
    for the folder's lock before they report it busy. */
inline constexpr int sharedFolderLockWaitMs = 1000;

class UpdateCheckLock
{
public:
    explicit UpdateCheckLock (const juce::String& lockName);
    ~UpdateCheckLock();

    /** True when the lock was taken within timeoutMs (0: a single try); false when another process or
        another holder here kept it, or when the lock file could not be opened. */
    bool enter (int timeoutMs);

    /** enter (0). */
    bool tryEnter() { return enter (0); }

    /** Releases the lock when it is held; nothing otherwise. */
    void exit();

    bool isHeld() const noexcept { return handle >= 0; }
    const juce::String& getName() const noexcept { return name; }

    /** The file whose fcntl lock stands for the name (as juce::InterProcessLock places it). */
    static juce::File getLockFile (const juce::String& lockName);

private:
    const juce::String name;
    int handle = -1;

    JUCE_DECLARE_NON_COPYABLE (UpdateCheckLock)
};

} // namespace vorn::updates
