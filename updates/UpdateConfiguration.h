#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** The update configuration a build carries: the version it is, the channel and audience it follows,
    where its release manifest lives and which hosts that address and release links may use. */
struct Configuration
{
    juce::String installedVersion;  // semantic version of this build
    juce::String channel;           // "stable", "beta" or "private"
    juce::String audience;          // audience of a private channel, empty otherwise
    juce::String manifestUrl;       // HTTPS address of the release manifest
    juce::String allowedHosts;      // host names, separated by commas without spaces
    juce::String buildLabel;        // optional label shown instead of the build id
    juce::String platform;          // "windows", "macos" or "linux"
    juce::String buildId;           // 16 lower-case hex digits; only shown

    /** The version line of the settings page, e.g. "0.19.1 / build df69a74a [beta]". */
    juce::String getDisplayVersion() const;

    /** Whether update checks can run with this configuration; a manager built with an invalid one
        stays idle. */
    bool isValid() const;
};

/** The update host this build was configured with (a build setting). */
juce::String getConfiguredUpdateHost();

/** The configuration built into this program. */
Configuration getBuildConfiguration();

} // namespace vorn::updates
