#pragma once

#include <JuceHeader.h>

#include "library/UserPresetService.h"

#include <vector>

/** One editor's hold on the user presets of a folder: watches the folder through the process's
    UserPresetService for as long as it lives and keeps the list it last took from it. It never
    touches a file itself: scans and saves run on the service's worker. */
class UserPresetSubscription
{
public:
    /** The folder (the default user preset folder for an empty file); takes the service's list of it
        at once when the service has one (an earlier editor left it). */
    explicit UserPresetSubscription (juce::File folderToUse = {},
                                     UserPresetService& serviceToUse = UserPresetService::getInstance());
    ~UserPresetSubscription();

    /** Takes the service's latest list of the folder; true when it differs from the one held. Cheap
        when nothing changed: one atomic read. */
    bool takeLatestList();

    /** Saves a new preset on the service's worker; done runs on the message thread once the list with
        the new preset can be taken (UserPresetService::saveNew). */
    void saveNew (const juce::MemoryBlock& state, const juce::String& name, const juce::String& category,
                  const juce::String& notes, UserPresetService::SaveDone done);

    const juce::File& getFolder() const noexcept { return folder; }
    /** The list as last taken, sorted by name ignoring case, then id. */
    const std::vector<UserPresetInfo>& getPresets() const noexcept { return presets; }

private:
    const juce::File folder;
    std::vector<UserPresetInfo> presets;
    UserPresetService& service;
    juce::int64 seenServiceRevision = -1, listRevision = -1;

    JUCE_DECLARE_NON_COPYABLE (UserPresetSubscription)
};
