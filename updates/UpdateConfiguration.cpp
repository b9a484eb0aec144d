/*
 * Turns compile-time settings into the configuration the update checks run with, and decides
 * whether a configuration is usable. One host value fills both the manifest address and the
 * allowed host list, so the link test in isValid compares the address with that same host. A
 * single failed rule makes the whole configuration invalid.
 */
#include "updates/UpdateConfiguration.h"

#include "engine/exchange/SourceBuildId.h"
#include "updates/SemanticVersion.h"
#include "updates/TrustedUpdateLink.h"

// The update host comes from the build system; the fallback keeps the code building on its own.
#ifndef TINDREL_UPDATE_HOST
 #define TINDREL_UPDATE_HOST "updates.tindrel.localhost"
#endif


#ifdef JucePlugin_VersionString
 #define TINDREL_INSTALLED_VERSION JucePlugin_VersionString
#else
 #define TINDREL_INSTALLED_VERSION "0.19.1"
#endif

namespace vorn::updates
{

namespace
{
    const char* const manifestPath = "/updates/tindrel/beta.json";
}

juce::String Configuration::getDisplayVersion() const
{
    auto line = installedVersion;

    if (buildLabel.isNotEmpty())
        line << " " << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")) << " " << buildLabel;
    else if (buildId.isNotEmpty())
        line << " / build " << buildId.substring (0, 8);

    line << " [" << channel;

    // An audience joins the channel inside the brackets: "private" with "qa" ends the line with
    // "[private / qa]".
    if (audience.isNotEmpty())
        line << " / " << audience;

    return line + "]";
}

bool Configuration::isValid() const
{
    const auto version = parseSemanticVersion (installedVersion);

    if (! version.has_value())
        return false;

    if (channel != "stable" && channel != "beta" && channel != "private")
        return false;

    // Audience and private channel must come together: "beta" with "qa" compares true with false
    // and is refused, as is "private" without an audience.
    if (audience.isNotEmpty() != (channel == "private"))
        return false;

    if (channel == "stable" && ! version->preRelease.isEmpty())
        return false;

    if (platform != "windows" && platform != "macos" && platform != "linux")
        return false;

    return isTrustedUpdateLink (manifestUrl, allowedHosts);
}

juce::String getConfiguredUpdateHost()
{
    return TINDREL_UPDATE_HOST;
}

Configuration getBuildConfiguration()
{
    const auto host = getConfiguredUpdateHost();

    // The audience stays empty, as isValid demands for a beta channel.
    Configuration configuration;
    configuration.installedVersion = TINDREL_INSTALLED_VERSION;
    configuration.channel = "beta";
    configuration.manifestUrl = "https://" + host + manifestPath;
    configuration.allowedHosts = host;
    configuration.platform = "linux";
    configuration.buildId = vorn::sourceBuildId();
    return configuration;
}

} // namespace vorn::updates
