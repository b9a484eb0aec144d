#pragma once

#include <JuceHeader.h>

/** The starred browser entries ("user:" + id for a user preset, the factory name otherwise), kept
    in a small text file that every instance and process shares. Message thread only. */
class FavoritesStore
{
public:
    /** Largest favorites file that is read; a bigger one reads as empty and is never overwritten. */
    static constexpr size_t maxFileBytes = 1024 * 1024;

    /** The file (the default one for an empty file); loads it once. */
    explicit FavoritesStore (juce::File fileToUse = {});

    /** Reads the file again; true when the keys changed. A missing or unreadable file reads as empty. */
    bool reload();

    /** Adds or removes one key and writes the file under the shared lock; true on success. False when
        the lock was busy for a second, the folder or file could not be written, or the file exists but
        could not be read whole (so that the user's favorites are never replaced by this one key). */
    bool setFavorite (const juce::String& key, bool add);

    /** "favorites.txt" in "Vorn Zidirozorez/Tindrel" of the user application-data folder. */
    static juce::File getDefaultFile();

    /** The named system-wide lock that serialises writers of file. */
    static juce::String makeLockName (const juce::File& file);

    const juce::File file;
    juce::StringArray keys; // sorted case-sensitively, no duplicates, no blank entries

private:
    enum class ReadOutcome
    {
        read,
        missing,
        unreadable
    };

    // The file's keys as the reader takes them.
    ReadOutcome readKeys (juce::StringArray& result) const;

    JUCE_DECLARE_NON_COPYABLE (FavoritesStore)
};
