/*
 * Turns manifest text into an UpdateStatus in stages: size and nesting are bounded before the text
 * is parsed, then come the root's shape, the installed version and the releases in array order. A
 * release meant for another target is still checked in full, so one bad entry fails the whole
 * manifest, even after a match. Because a repeated target is refused, at most one release can
 * apply, and the order of the releases does not decide which one is reported.
 */
#include "updates/ManifestEvaluation.h"

#include "updates/BoundedJson.h"
#include "updates/SemanticVersion.h"
#include "updates/TrustedUpdateLink.h"
#include "updates/UpdateJson.h"

namespace vorn::updates
{

namespace
{
    constexpr std::uint64_t maxManifestBytes = 32768;
    constexpr int maxReleases = 64;
    constexpr int maxMessageLength = 240;

    UpdateStatus failure (const char* message)
    {
        UpdateStatus status;
        status.state = UpdateState::failed;
        status.message = message;
        return status;
    }

    // The type test comes first because juce::var would also convert true, 1.0 and "1" to the
    // integer 1.
    bool isIntegerOne (const juce::var& value)
    {
        return (value.isInt() || value.isInt64()) && static_cast<juce::int64> (value) == 1;
    }

    bool isNonEmptyString (const juce::var& value)
    {
        return value.isString() && value.toString().isNotEmpty();
    }

    // Expects the caller to have checked that the required fields are non-empty strings;
    // toString() alone would also turn a number into text.
    bool hasValidMetadata (const juce::DynamicObject& release, const Configuration& configuration)
    {
        const auto version = parseSemanticVersion (release.getProperty ("version").toString());

        if (! version.has_value())
            return false;

        const auto channel = release.getProperty ("channel").toString();

        if (channel != "stable" && channel != "beta" && channel != "private")
            return false;

        // "1.2.0-rc.1" is refused as stable, while "1.2.0+5" passes because build metadata is not
        // kept in preRelease.
        if (channel == "stable" && ! version->preRelease.isEmpty())
            return false;

        // A private release must name its audience. On the other channels the mere presence of the
        // key is an error, even with an empty value.
        if (channel == "private" ? ! isNonEmptyString (release.getProperty ("audience"))
                                 : release.hasProperty ("audience"))
            return false;

        const auto message = release.getProperty ("message").toString();

        // The message must be a single line; 240 characters pass, 241 do not.
        if (message.length() > maxMessageLength || message.containsAnyOf ("\r\n"))
            return false;

        return isTrustedUpdateLink (release.getProperty ("updateUrl").toString(), configuration.allowedHosts)
            && isTrustedUpdateLink (release.getProperty ("releaseNotesUrl").toString(), configuration.allowedHosts);
    }

    // Both flags are optional, but one that is present must be a real boolean: 1 or "true" is
    // refused here, so readFlag never has to convert another type.
    bool hasValidFlags (const juce::DynamicObject& release)
    {
        for (const char* key : { "mandatory", "securityUpdate" })
            if (release.hasProperty (key) && ! release.getProperty (key).isBool())
                return false;

        return true;
    }

    bool readFlag (const juce::DynamicObject& release, const char* key)
    {
        return release.hasProperty (key) && static_cast<bool> (release.getProperty (key));
    }
} // namespace

UpdateStatus evaluateManifest (const juce::String& manifestText, const Configuration& configuration)
{
    if (! isBoundedJson (manifestText, maxManifestBytes))
        return failure ("Invalid or oversized update manifest.");

    const auto root = parseUpdateJson (manifestText);
    const auto* rootObject = root.getDynamicObject();

    if (rootObject == nullptr)
        return failure ("Invalid update manifest.");

    const auto& releasesValue = rootObject->getProperty ("releases");
    const auto* releases = releasesValue.getArray();

    // A missing key reads as a void value and so fails like one of the wrong type. An empty array
    // passes and ends as noCompatibleRelease.
    if (! isIntegerOne (rootObject->getProperty ("schemaVersion")) || releases == nullptr || releases->size() > maxReleases)
        return failure ("Invalid update manifest.");

    // Checked before the loop, so a malformed installed version is reported even when no release
    // would apply.
    const auto installed = parseSemanticVersion (configuration.installedVersion);

    if (! installed.has_value())
        return failure ("Invalid installed version.");

    // This result stands unless a release applies.
    UpdateStatus result;
    result.state = UpdateState::noCompatibleRelease;
    result.message = "No compatible release in this channel.";

    juce::StringArray seenTargets;

    for (const auto& element : *releases)
    {
        const auto* release = element.getDynamicObject();

        if (release == nullptr)
            return failure ("Update manifest has missing or invalid fields.");

        for (const char* key : { "version", "channel", "platform", "updateUrl", "releaseNotesUrl", "message" })
            if (! isNonEmptyString (release->getProperty (key)))
                return failure ("Update manifest has missing or invalid fields.");

        if (! hasValidMetadata (*release, configuration))
            return failure ("Invalid release metadata or untrusted link.");

        if (! hasValidFlags (*release))
            return failure ("Invalid update flag.");

        const auto versionText = release->getProperty ("version").toString();
        // hasValidMetadata has already accepted this text, so version holds a value and is
        // dereferenced below without a test.
        const auto version = parseSemanticVersion (versionText);
        std::optional<SemanticVersion> minimum;

        if (release->hasProperty ("minimumSupportedVersion"))
        {
            const auto& minimumValue = release->getProperty ("minimumSupportedVersion");

            if (minimumValue.isString())
                minimum = parseSemanticVersion (minimumValue.toString());

            // A minimum that is not a string stays empty and fails here too. For version 2.0.0 a
            // minimum of 2.0.0 is accepted and 2.1.0 is refused.
            if (! minimum.has_value() || compareVersions (*minimum, *version) > 0)
                return failure ("Invalid minimum supported version.");
        }

        const auto channel = release->getProperty ("channel").toString();
        // An absent audience becomes an empty string, so a stable or beta release applies only
        // when the configured audience is empty.
        const auto audience = release->hasProperty ("audience") ? release->getProperty ("audience").toString() : juce::String();
        const auto platform = release->getProperty ("platform").toString();
        const auto target = channel + "|" + audience + "|" + platform;

        // The comparison is case-sensitive, like the match against the configuration below.
        if (seenTargets.contains (target, false))
            return failure ("Duplicate release target.");

        seenTargets.add (target);

        // An installed version below the minimum makes the release not apply: with 1.0.0 installed
        // and a minimum of 1.5.0, release 2.0.0 is passed over and the status stays
        // noCompatibleRelease.
        const bool applies = channel == configuration.channel
                          && audience == configuration.audience
                          && platform == configuration.platform
                          && (! minimum.has_value() || compareVersions (*installed, *minimum) >= 0);

        if (! applies)
            continue;

        // An installed version equal to or higher than the release counts as up to date, so a
        // downgrade is never offered. With 2.0.0-beta.1 installed, 2.0.0 is an update.
        if (compareVersions (*version, *installed) > 0)
        {
            result.state = UpdateState::updateAvailable;
            result.message = "Tindrel " + versionText + " is available.";
            result.release.version = versionText;
            result.release.updateUrl = release->getProperty ("updateUrl").toString();
            result.release.releaseNotesUrl = release->getProperty ("releaseNotesUrl").toString();
            result.release.message = release->getProperty ("message").toString();
            result.release.mandatory = readFlag (*release, "mandatory");
            result.release.securityUpdate = readFlag (*release, "securityUpdate");
        }
        else
        {
            result.state = UpdateState::upToDate;
            result.message = "You are up to date in the " + configuration.channel + " channel.";
            result.release = {};
        }
    }

    return result;
}

} // namespace vorn::updates
