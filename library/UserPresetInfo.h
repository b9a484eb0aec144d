#pragma once

#include <JuceHeader.h>

/** One user preset file's description; also the identity that setPresetIdentity stamps (then only id,
    name, category and notes matter). */
struct UserPresetInfo
{
    juce::String id;       // "userPresetId": 32 lower-case hexadecimal digits
    juce::String name;     // "userPresetName"
    juce::String category; // "userPresetCategory"
    juce::String notes;    // "userPresetNotes"
    juce::File file;
    juce::int64 modificationTime = 0; // milliseconds since 1970, as the scan saw it
    juce::int64 fileSize = 0;         // bytes, as the scan saw it

    void swap (UserPresetInfo& other) noexcept
    {
        std::swap (id, other.id);
        std::swap (name, other.name);
        std::swap (category, other.category);
        std::swap (notes, other.notes);
        std::swap (file, other.file);
        std::swap (modificationTime, other.modificationTime);
        std::swap (fileSize, other.fileSize);
    }
};

inline void swap (UserPresetInfo& a, UserPresetInfo& b) noexcept { a.swap (b); }
