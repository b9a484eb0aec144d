#pragma once

#include <JuceHeader.h>

#include "library/UserPresetInfo.h"

#include <atomic>
#include <map>
#include <vector>

/** The user presets of one folder that every instance and process shares: one file per preset, named
    by its id, never rewritten. Keeps the valid presets sorted for display and adds new ones. A scan
    reads only the root element's attributes of new or changed files. One thread at a time: the
    process's UserPresetService runs it on its worker. */
class UserPresetLibrary
{
public:
    /** What the last scan learnt of a file, valid or not. */
    struct ScanCacheEntry
    {
        UserPresetInfo info;
        bool valid = false;
    };

    static constexpr int maxNameLength = 80;
    static constexpr int maxCategoryLength = 40;
    static constexpr int maxNotesLength = 4096;

    /** The folder (the default one for an empty file); scans it once. While stopRequested (when given)
        is set, scans end between two files and change nothing: the program is quitting. */
    explicit UserPresetLibrary (juce::File folderToUse = {}, const std::atomic<bool>* stopRequested = nullptr);

    /** Rescans the folder. True when the list differs from what the previous call of rescan (or the
        constructor) left, including changes that scans inside saveNew picked up meanwhile. A scan
        that was stopped keeps the list and cache as they were. */
    bool rescan();

    /** The checks of a new preset that need no file: trims the three texts and returns the message
        for the user when one is refused ("Unsorted" for an empty category), else the empty text. */
    static juce::String checkNewPreset (const juce::MemoryBlock& state, juce::String& name, juce::String& category,
                                        juce::String& notes);

    /** Adds a new preset with a fresh id and a unique name; the empty text on success (saved then
        describes the new preset), else the message for the user. No existing file ever changes. */
    juce::String saveNew (const juce::MemoryBlock& state, juce::String name, juce::String category,
                          juce::String notes, UserPresetInfo& saved);

    /** "User Presets" in "Vorn Zidirozorez/Tindrel" of the user application-data folder. */
    static juce::File getDefaultFolder();

    /** The named system-wide lock that serialises saves into folder. */
    static juce::String makeLockName (const juce::File& folder);

    const juce::File& getFolder() const noexcept { return folder; }
    /** The valid presets as last scanned. */
    const std::vector<UserPresetInfo>& getPresets() const noexcept { return presets; }
    /** What the last scan learnt of each file, by full path (case-sensitive). */
    const std::map<juce::String, ScanCacheEntry>& getScanCache() const noexcept { return scanCache; }

private:
    const juce::File folder;
    std::vector<UserPresetInfo> presets;
    std::map<juce::String, ScanCacheEntry> scanCache; // by full path, case-sensitive
    const std::atomic<bool>* stop;

    enum class Stoppable
    {
        no, // a save's scan: the user asked for the save, and its name must be unique
        yes
    };

    // One scan of the folder; true when the list changed. Raises listRevision on a change.
    bool scanFolder (Stoppable stoppable = Stoppable::yes);
    bool stopRequested (Stoppable stoppable) const noexcept;

    int listRevision = 0;
    int revisionSeenByRescan = 0;

    JUCE_DECLARE_NON_COPYABLE (UserPresetLibrary)
};
