#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** State codes of an UpdateStatus, kept as plain integers. */
struct UpdateState
{
    enum : int
    {
        notConfigured = 0,          // the build's configuration is invalid; checks are off
        notChecked = 1,             // no result yet
        upToDate = 2,               // the matching release is not newer than this build
        updateAvailable = 3,        // the matching release is newer
        noCompatibleRelease = 4,    // valid manifest, but no release applies to this build
        failed = 5                  // invalid manifest, network, server or start-up failure
    };
};

/** The release that matched this build. */
struct ReleaseInfo
{
    juce::String version;           // as written in the manifest, build metadata included
    juce::String updateUrl;
    juce::String releaseNotesUrl;
    juce::String message;
    bool mandatory = false;         // carried, not shown
    bool securityUpdate = false;    // carried, not shown
};

/** What the update checker publishes; copied whole between threads. */
struct UpdateStatus
{
    int state = UpdateState::notChecked;
    bool checking = false;          // a check is requested or running
    juce::String message;           // the user-visible status or error text
    ReleaseInfo release;            // filled only when an update is available
    juce::int64 lastSuccessTime = 0; // last fetch that gave a valid manifest, ms since 1970; 0 = never
};

} // namespace vorn::updates
