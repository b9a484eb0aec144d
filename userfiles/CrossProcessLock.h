#pragma once

#include <JuceHeader.h>

/** How long the savers of the shared user folders (favorites, user presets, modulation presets) wait
    for the folder's lock before they report it busy. */
inline constexpr int sharedFolderLockWaitMs = 1000;

/** A named lock shared by all processes of this user, released when this object is destroyed. The
    update check tries it without waiting; the savers of the shared user folders wait for it.

    It is an fcntl lock on a file of that name in the user's lock folder (getLockFolder), a folder no
    one else may write, so another user can neither share nor block it. A lock file that is not a
    regular file of this user (a link, a FIFO, a folder, another owner's file) is never opened or
    followed: it is removed and replaced by one of the user's own (what cannot be removed, such as a
    folder with files in it, leaves the lock unusable, and getProblem says so). An fcntl lock cannot exclude a
    second holder inside the same process (and is dropped when any of the process's handles on the
    lock file closes), so holders in this process are also excluded by name here. */
class CrossProcessLock
{
public:
    explicit CrossProcessLock (const juce::String& lockName);
    ~CrossProcessLock();

    /** True when the lock was taken within timeoutMs (0: a single try); false when another process or
        another holder here kept it, or when there is no lock folder or lock file the user can trust
        (then getProblem says why). */
    bool enter (int timeoutMs);

    /** Why the last enter failed when the lock cannot be used at all, as a sentence for the user that
        names the folder or file and what is wrong with it ("Cannot use the lock folder <path>: it
        belongs to another user. Remove it to save again."); empty after a success or when the lock
        was only busy. */
    const juce::String& getProblem() const noexcept { return problem; }

    /** enter (0). */
    bool tryEnter() { return enter (0); }

    /** Releases the lock when it is held; nothing otherwise. */
    void exit();

    bool isHeld() const noexcept { return handle >= 0; }
    const juce::String& getName() const noexcept { return name; }

    /** The user's lock folder: $XDG_RUNTIME_DIR when it is set to a folder of this user with mode
        0700, else "Locks" in the user's data folder, created with mode 0700 (tightened to 0700 when
        it is the user's own but looser). Empty when neither is a folder of this user. */
    static juce::File getLockFolder();

    /** The file whose fcntl lock stands for the name; empty when there is no lock folder. */
    static juce::File getLockFile (const juce::String& lockName);

private:
    const juce::String name;
    int handle = -1;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (CrossProcessLock)
};
