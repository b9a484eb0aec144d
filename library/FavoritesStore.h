#pragma once

#include <JuceHeader.h>

#include "engine/state/RegularFileReader.h"

#include <optional>

/** The starred browser entries ("user:" + id for a user preset, the factory name otherwise), kept
    in a small text file that every instance and process shares. Message thread only. */
class FavoritesStore
{
public:
    /** Largest favorites file that is read; a bigger one reads as empty and is never overwritten. */
    static constexpr size_t maxFileBytes = 1024 * 1024;

    /** The file (the default one for an empty file); loads it once. */
    explicit FavoritesStore (juce::File fileToUse = {});

    /** Reads the file again when its stamp (size, times, identity) differs from the last read's;
        true when the keys changed. A missing or unreadable file reads as empty. */
    bool reload();

    /** Whether key is a favorite (a binary search of the sorted keys). */
    bool contains (const juce::String& key) const;

    /** Adds or removes one key and writes the file under the shared lock; true on success. False when
        the lock was busy for a second, the folder or file could not be written, or the file exists but
        could not be read whole (so that the user's favorites are never replaced by this one key). */
    bool setFavorite (const juce::String& key, bool add);

    /** Why the last setFavorite failed, for the status line: what is wrong with the lock folder when
        it cannot be used, otherwise cannotSaveMessage. Empty after a success. */
    const juce::String& getSaveProblem() const noexcept { return saveProblem; }

    static constexpr const char* cannotSaveMessage = "Could not save favorites. Check folder access.";

    /** "favorites.txt" in "Vorn Zidirozorez/Tindrel" of the user application-data folder. */
    static juce::File getDefaultFile();

    /** The named system-wide lock that serialises writers of file. */
    static juce::String makeLockName (const juce::File& file);

    const juce::File& getFile() const noexcept { return file; }
    /** The keys as last read or written: sorted case-sensitively, no duplicates, no blank entries. */
    const juce::StringArray& getKeys() const noexcept { return keys; }

private:
    const juce::File file;
    juce::StringArray keys;
    juce::String saveProblem;
    enum class ReadOutcome
    {
        read,
        missing,
        unreadable
    };

    // The file's keys as the reader takes them; stamp (when given) is the stamp of what was read.
    ReadOutcome readKeys (juce::StringArray& result, std::optional<FileStamp>* stamp = nullptr) const;

    // The stamp of the file the keys were last read from (nothing: missing or not a regular file).
    std::optional<FileStamp> readStamp;
    bool everRead = false;

    JUCE_DECLARE_NON_COPYABLE (FavoritesStore)
};
