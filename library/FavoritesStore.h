#pragma once

#include <JuceHeader.h>

/** The set of favorite keys read from the favorites file (one key per line). Reading only; the
    browser's favorites work replaces this with the full store. */
class FavoritesStore
{
public:
    /** An empty file selects "favorites.txt" in the user data folder. */
    explicit FavoritesStore (const juce::File& file);

    /** Re-reads the file; true when the set of keys changed. */
    bool reload();

    bool contains (const juce::String& key) const { return keys.contains (key); }
    const juce::StringArray& getKeys() const noexcept { return keys; }
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    juce::StringArray keys; // sorted, unique
};
