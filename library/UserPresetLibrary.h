#pragma once

#include <JuceHeader.h>

#include <vector>

/** A user preset file as the browser lists it. */
struct UserPresetInfo
{
    juce::String id;         // 32 lower-case hexadecimal digits, the file name
    juce::String name;
    juce::String category;
    juce::String notes;
    juce::File file;
};

/** The user presets found in the user preset folder: one "<id>.vorn" file per preset. This first
    version lists the files by id; reading their descriptions comes with the user preset work. */
class UserPresetLibrary
{
public:
    /** An empty folder selects "User Presets" in the user data folder; scans at once. */
    explicit UserPresetLibrary (const juce::File& folder);

    /** Rescans the folder; true when the list of user presets changed. */
    bool rescan();

    const std::vector<UserPresetInfo>& getPresets() const noexcept { return presets; }
    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;
    std::vector<UserPresetInfo> presets; // sorted by id
};
