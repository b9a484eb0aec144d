/*
 * Checks the settings that give a build its version, channel, platform and manifest address, the
 * rules for a usable combination of them, and the version line made from them. One test pins the
 * built-in values. The other two are tables in which a lambda alters a known good configuration,
 * after which the validity or the version line is compared.
 */
#include "updates/UpdateConfiguration.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::updates
{
namespace
{

// Version and channel are written out, so a build that changes them needs this test changed too.
// The manifest address and the allowed hosts are built from the configured host instead, so
// another host can be configured without an edit here.
TEST (UpdateConfigurationTest, BuiltInConfigurationIsAValidLinuxBetaBuild)
{
    const auto c = getBuildConfiguration();
    const auto host = getConfiguredUpdateHost();

    EXPECT_EQ (c.installedVersion, "0.19.1");
    EXPECT_EQ (c.channel, "beta");
    EXPECT_TRUE (c.audience.isEmpty());
    EXPECT_EQ (c.manifestUrl, "https://" + host + "/updates/tindrel/beta.json");
    EXPECT_EQ (c.allowedHosts, host);
    EXPECT_TRUE (c.buildLabel.isEmpty());
    EXPECT_EQ (c.platform, "linux");
    // The id is checked by its shape, 16 lower-case hexadecimal digits, and not by its value. The
    // display line below then takes the first 8 of them.
    EXPECT_EQ (c.buildId.length(), 16);
    EXPECT_TRUE (c.buildId.containsOnly ("0123456789abcdef")) << c.buildId;
    EXPECT_TRUE (c.isValid());
    EXPECT_EQ (c.getDisplayVersion(), "0.19.1 / build " + c.buildId.substring (0, 8) + " [beta]");
}

TEST (UpdateConfigurationTest, ValidityFollowsChannelAudiencePlatformAndAddress)
{
    // The lambda edits a configuration in place. As it cannot be printed, the text in front of it
    // identifies the row in a failure message.
    struct Case { const char* what; std::function<void (Configuration&)> change; bool valid; };

    // Channel and audience depend on each other: private needs an audience and beta refuses one,
    // so the fourth row has to set both to become valid. Stable refuses a pre-release version that
    // beta accepts. Channel and platform names are matched with their case. The last row shows
    // that validity says nothing about the label or the id, which may even contain a line break.
    const Case cases[] = {
        { "unchanged",                      [] (Configuration&) {}, true },
        { "private without audience",       [] (Configuration& c) { c.channel = "private"; }, false },
        { "beta with audience",             [] (Configuration& c) { c.audience = "team"; }, false },
        { "private with audience",          [] (Configuration& c) { c.channel = "private"; c.audience = "team"; }, true },
        { "stable with pre-release",        [] (Configuration& c) { c.channel = "stable"; c.installedVersion = "1.0.0-rc.1"; }, false },
        { "beta with pre-release",          [] (Configuration& c) { c.installedVersion = "1.0.0-rc.1"; }, true },
        { "stable release",                 [] (Configuration& c) { c.channel = "stable"; c.installedVersion = "1.0.0"; }, true },
        { "channel Beta",                   [] (Configuration& c) { c.channel = "Beta"; }, false },
        { "unknown channel",                [] (Configuration& c) { c.channel = "nightly"; }, false },
        { "platform windows",               [] (Configuration& c) { c.platform = "windows"; }, true },
        { "platform macos",                 [] (Configuration& c) { c.platform = "macos"; }, true },
        { "platform Windows",               [] (Configuration& c) { c.platform = "Windows"; }, false },
        { "platform Linux",                 [] (Configuration& c) { c.platform = "Linux"; }, false },
        { "empty platform",                 [] (Configuration& c) { c.platform = {}; }, false },
        { "plain http",                     [] (Configuration& c) { c.manifestUrl = c.manifestUrl.replace ("https://", "http://"); }, false },
        { "port",                           [] (Configuration& c) { c.manifestUrl = "https://updates.tindrel.localhost:8443/beta.json"; }, false },
        { "fragment",                       [] (Configuration& c) { c.manifestUrl << "#x"; }, false },
        { "host not allowed",               [] (Configuration& c) { c.allowedHosts = "other.tindrel.localhost"; }, false },
        { "no .json ending needed",         [] (Configuration& c) { c.manifestUrl = "https://updates.tindrel.localhost/manifest"; }, true },
        { "two-number version",             [] (Configuration& c) { c.installedVersion = "0.19"; }, false },
        { "leading zero",                   [] (Configuration& c) { c.installedVersion = "01.0.0"; }, false },
        { "label and id are not checked",   [] (Configuration& c) { c.buildLabel = "x\ny"; c.buildId = "NOT HEX"; }, true },
    };

    for (const auto& c : cases)
    {
        // Made anew for each row, so that one row's change cannot leak into the next and rows can
        // be added or moved freely.
        auto configuration = test::makeManifestConfiguration();
        c.change (configuration);
        EXPECT_EQ (configuration.isValid(), c.valid) << c.what;
    }
}

TEST (UpdateConfigurationTest, VersionLineShowsLabelOrBuildAndChannel)
{
    // Written as its three UTF-8 bytes and decoded explicitly, because juce::String expects plain
    // ASCII when it is built straight from a char pointer.
    const auto emDash = juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"));

    struct Case { const char* what; std::function<void (Configuration&)> change; juce::String line; };

    // A label replaces the build id, and the id is cut to 8 characters, so abc12 with its 5 is
    // shown whole. With neither, the slash and the word build disappear as well. An audience is
    // added inside the brackets, after the channel.
    const Case cases[] = {
        { "built-in style",      [] (Configuration&) {}, "0.19.1 / build df69a74a [beta]" },
        { "private audience",    [] (Configuration& c) { c.channel = "private"; c.audience = "team"; }, "0.19.1 / build df69a74a [private / team]" },
        { "label wins over id",  [] (Configuration& c) { c.buildLabel = "Studio"; }, "0.19.1 " + emDash + " Studio [beta]" },
        { "short id shown whole",[] (Configuration& c) { c.buildId = "abc12"; }, "0.19.1 / build abc12 [beta]" },
        { "neither",             [] (Configuration& c) { c.buildId = {}; }, "0.19.1 [beta]" },
    };

    for (const auto& c : cases)
    {
        auto configuration = test::makeManifestConfiguration();
        c.change (configuration);
        EXPECT_EQ (configuration.getDisplayVersion(), c.line) << c.what;
    }
}

} // namespace
} // namespace vorn::updates
