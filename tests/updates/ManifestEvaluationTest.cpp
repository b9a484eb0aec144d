/*
 * These tests pass manifest text to evaluateManifest() and check the UpdateStatus that comes back.
 * Manifests are mostly built from ReleaseFields, whose default entry yields an available update,
 * with just the fields changed that a case is about. Table-driven tests cover refusals, the
 * precedence between refusals and the version comparison, and stream each row's label into a
 * failure so that the row can be found. The remaining tests check the fields copied from the
 * matching entry and the selection by private audience.
 */
#include "updates/ManifestEvaluation.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

namespace vorn::updates
{
namespace
{

using test::makeManifest;
using test::ReleaseFields;
using test::releaseWithVersion;

// Also expected for brackets that nest too deeply or do not pair up. Text whose brackets balance
// but which is not valid JSON gets invalidManifest, as does empty text.
const char* const oversized = "Invalid or oversized update manifest.";
const char* const invalidManifest = "Invalid update manifest.";
const char* const invalidInstalled = "Invalid installed version.";
const char* const missingFields = "Update manifest has missing or invalid fields.";
const char* const invalidMetadata = "Invalid release metadata or untrusted link.";
const char* const invalidFlag = "Invalid update flag.";
const char* const invalidMinimum = "Invalid minimum supported version.";
// A target is made up of platform, channel and audience. Two beta entries for one platform clash
// even when their versions differ, while private entries for different audiences do not.
const char* const duplicateTarget = "Duplicate release target.";

// Uses the standard test configuration. Tests that need another installed version, channel or
// audience call evaluateManifest() directly.
UpdateStatus evaluate (const juce::String& manifest)
{
    return evaluateManifest (manifest, test::makeManifestConfiguration());
}

// Pads a valid manifest with white space to an exact size in bytes.
juce::String manifestOfSize (int bytes)
{
    // White space after the root object is valid JSON and each space is one byte, so only the size
    // changes. If the base took 400 bytes, a size of 32769 would need 32369 spaces. The requested
    // size must not be smaller than the base.
    const auto base = makeManifest ({ ReleaseFields() });
    return base + juce::String::repeatedString (" ", bytes - static_cast<int> (base.getNumBytesAsUTF8()));
}

// Every defect must fail the whole manifest with its exact message and without a release, even
// when the defect sits in an entry for another platform.
TEST (UpdateManifestEvaluationTest, RefusesDefectsWithTheirMessages)
{
    struct Case { const char* what; juce::String manifest; const char* message; };

    // A valid entry placed ahead of the defective one in the row with the overlong message, so
    // that row also needs entries after the first to be checked.
    const auto otherPlatform = ReleaseFields().text ("platform", "macos");
    // The root object and 16 nested arrays make 17 levels. All brackets pair up, which leaves the
    // depth as the only reason to refuse.
    const auto deep = "{\"schemaVersion\": 1, \"releases\": [], \"x\": " + juce::String::repeatedString ("[", 16)
                    + juce::String::repeatedString ("]", 16) + "}";

    // The entries get the platforms p0 to p64, so no two share a target and only their number can
    // cause the refusal.
    std::vector<ReleaseFields> sixtyFive (65, ReleaseFields());
    for (int i = 0; i < 65; ++i)
        sixtyFive[(size_t) i].text ("platform", "p" + juce::String (i));

    // The wrapping schemaVersion is 2^64 + 1, which becomes 1 if a parser lets it overflow 64
    // bits. In the row that hides nesting, a scanner that knows only double quotes takes the 40
    // bracket pairs for string content, because the quote characters inside the single-quoted
    // strings seem to open and close a string around them. The text must then still be refused as
    // invalid JSON.
    const Case cases[] = {
        { "32769 bytes",                     manifestOfSize (32769), oversized },
        { "17 levels",                       deep, oversized },
        { "lone closing bracket",            "]", oversized },
        { "schemaVersion 1.0",               makeManifest ({}, "1.0"), invalidManifest },
        { "schemaVersion \"1\"",             makeManifest ({}, "\"1\""), invalidManifest },
        { "schemaVersion 2",                 makeManifest ({}, "2"), invalidManifest },
        { "schemaVersion true",              makeManifest ({}, "true"), invalidManifest },
        { "schemaVersion wrapping to 1",     makeManifest ({}, "18446744073709551617"), invalidManifest },
        { "no schemaVersion",                "{\"releases\": []}", invalidManifest },
        { "releases not an array",           "{\"schemaVersion\": 1, \"releases\": {}}", invalidManifest },
        { "65 releases",                     makeManifest (sixtyFive), invalidManifest },
        { "root array",                      "[{\"schemaVersion\": 1, \"releases\": []}]", invalidManifest },
        { "malformed JSON",                  "{\"schemaVersion\": 1, \"releases\": [1 2]}", invalidManifest },
        { "unbalanced JSON",                 "{\"schemaVersion\": 1, \"releases\": [}", oversized },
        { "empty text",                      "", invalidManifest },
        { "single-quoted strings",           "{'schemaVersion': 1, 'releases': []}", invalidManifest },
        { "single quote hiding nesting",     "{\"schemaVersion\": 1, \"releases\": [], \"x\": ['\"', " + juce::String::repeatedString ("[", 40)
                                               + juce::String::repeatedString ("]", 40) + ", '\"']}", invalidManifest },
        { "lone surrogate escape",           makeManifest ({ ReleaseFields().text ("message", "a").raw ("note", "\"\\ud83c\"") }), invalidManifest },
        { "release not an object",           "{\"schemaVersion\": 1, \"releases\": [\"0.20.0\"]}", missingFields },
        { "version missing",                 makeManifest ({ ReleaseFields().without ("version") }), missingFields },
        { "channel a number",                makeManifest ({ ReleaseFields().raw ("channel", "1") }), missingFields },
        { "platform empty",                  makeManifest ({ ReleaseFields().text ("platform", "") }), missingFields },
        { "message null",                    makeManifest ({ ReleaseFields().raw ("message", "null") }), missingFields },
        { "release notes missing",           makeManifest ({ ReleaseFields().without ("releaseNotesUrl") }), missingFields },
        { "version does not parse",          makeManifest ({ releaseWithVersion ("0.20") }), invalidMetadata },
        { "unknown channel",                 makeManifest ({ ReleaseFields().text ("channel", "Beta") }), invalidMetadata },
        { "stable pre-release",              makeManifest ({ ReleaseFields().text ("channel", "stable") }), invalidMetadata },
        { "beta with audience",              makeManifest ({ ReleaseFields().text ("audience", "team") }), invalidMetadata },
        { "beta with null audience",         makeManifest ({ ReleaseFields().raw ("audience", "null") }), invalidMetadata },
        { "private without audience",        makeManifest ({ ReleaseFields().text ("channel", "private") }), invalidMetadata },
        { "private, numeric audience",       makeManifest ({ ReleaseFields().text ("channel", "private").raw ("audience", "7") }), invalidMetadata },
        { "private, empty audience",         makeManifest ({ ReleaseFields().text ("channel", "private").text ("audience", "") }), invalidMetadata },
        { "message of 241 characters",       makeManifest ({ otherPlatform, ReleaseFields().text ("platform", "windows").text ("message", juce::String::repeatedString ("m", 241)) }), invalidMetadata },
        { "line feed in another platform",   makeManifest ({ ReleaseFields().text ("platform", "macos").text ("message", "a\nb") }), invalidMetadata },
        { "carriage return",                 makeManifest ({ ReleaseFields().text ("message", "a\rb") }), invalidMetadata },
        { "update link on other host",       makeManifest ({ ReleaseFields().text ("updateUrl", "https://evil.example/x") }), invalidMetadata },
        { "notes link over http",            makeManifest ({ ReleaseFields().text ("releaseNotesUrl", "http://updates.tindrel.localhost/x") }), invalidMetadata },
        { "notes link runs a command",       makeManifest ({ ReleaseFields().text ("releaseNotesUrl", "https://updates.tindrel.localhost/$(reboot)") }), invalidMetadata },
        { "mandatory 1",                     makeManifest ({ ReleaseFields().raw ("mandatory", "1") }), invalidFlag },
        { "mandatory null",                  makeManifest ({ ReleaseFields().raw ("mandatory", "null") }), invalidFlag },
        { "securityUpdate \"true\"",         makeManifest ({ ReleaseFields().raw ("securityUpdate", "\"true\"") }), invalidFlag },
        { "minimum higher than version",     makeManifest ({ ReleaseFields().text ("minimumSupportedVersion", "0.20.0") }), invalidMinimum },
        { "minimum does not parse",          makeManifest ({ ReleaseFields().text ("minimumSupportedVersion", "0.19") }), invalidMinimum },
        { "minimum not a string",            makeManifest ({ ReleaseFields().raw ("minimumSupportedVersion", "19") }), invalidMinimum },
        { "minimum null",                    makeManifest ({ ReleaseFields().raw ("minimumSupportedVersion", "null") }), invalidMinimum },
        { "two beta releases, one platform", makeManifest ({ ReleaseFields(), releaseWithVersion ("0.18.0") }), duplicateTarget },
        { "same private audience twice",     makeManifest ({ ReleaseFields().text ("channel", "private").text ("audience", "team"),
                                                             ReleaseFields().text ("channel", "private").text ("audience", "team") }), duplicateTarget },
    };

    for (const auto& c : cases)
    {
        const auto status = evaluate (c.manifest);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_EQ (status.state, UpdateState::failed) << c.what;
        EXPECT_EQ (status.message, c.message) << c.what;
        // A failed evaluation must not expose a version, since a caller could take it for an
        // offered release.
        EXPECT_TRUE (status.release.version.isEmpty()) << c.what;
        // Evaluation neither reports a check in progress nor stamps a success time; the comparison
        // test below expects the same for manifests that are accepted.
        EXPECT_FALSE (status.checking) << c.what;
        EXPECT_EQ (status.lastSuccessTime, 0) << c.what;
    }
}

// Each table row combines a defect with a second defect or with a usable release, and the expected
// message shows which one decides. The order within a release is missing fields, metadata, flags,
// then minimum version; duplicates come after these.
TEST (UpdateManifestEvaluationTest, TestsTheMessagesInTheirOrder)
{
    struct Case { const char* what; juce::String manifest; const char* message; };

    auto badInstalled = test::makeManifestConfiguration();
    // Two components do not make a valid version here, just as "0.20" is refused as a release
    // version above.
    badInstalled.installedVersion = "0.19";

    // In the duplicate row the second entry repeats the first one's target and also has a minimum
    // of 9.0.0 above its own version, and the minimum is reported. The last row starts with a
    // usable release, yet the bad flag in the macos entry after it fails the manifest, so a match
    // must not end the validation early.
    const Case cases[] = {
        { "missing field before bad flag",  makeManifest ({ ReleaseFields().without ("message").raw ("mandatory", "1") }), missingFields },
        { "metadata before flag",           makeManifest ({ ReleaseFields().text ("channel", "stable").raw ("mandatory", "1") }), invalidMetadata },
        { "flag before minimum",            makeManifest ({ ReleaseFields().raw ("mandatory", "1").text ("minimumSupportedVersion", "9.0.0") }), invalidFlag },
        { "minimum before duplicate",       makeManifest ({ ReleaseFields(), ReleaseFields().text ("minimumSupportedVersion", "9.0.0") }), invalidMinimum },
        { "a later invalid release wins over a match", makeManifest ({ ReleaseFields(), ReleaseFields().text ("platform", "macos").raw ("mandatory", "0") }), invalidFlag },
    };

    for (const auto& c : cases)
        EXPECT_EQ (evaluate (c.manifest).message, c.message) << c.what;

    // These two calls place the installed version in the order: it is tested before the fields of
    // the releases but after schemaVersion. A manifest with the wrong schema is therefore reported
    // as such even when the installed version is bad too.
    EXPECT_EQ (evaluateManifest (makeManifest ({ ReleaseFields().without ("version") }), badInstalled).message, invalidInstalled);
    EXPECT_EQ (evaluateManifest (makeManifest ({}, "2"), badInstalled).message, invalidManifest);
}

// The rows are laid out around an installed version of 0.19.1. Build metadata does not affect the
// order, so 0.19.1+2 counts as the same version, and a pre-release ranks below its release, so
// 0.19.1-rc.1 is older.
TEST (UpdateManifestEvaluationTest, ComparesTheMatchingReleaseWithTheInstalledVersion)
{
    // The release column is filled only for an available update. When the installed version is
    // current, the status must not name the matching entry's version.
    struct Case { const char* what; juce::String manifest; int state; juce::String message; juce::String release; };

    const juce::String upToDate = "You are up to date in the beta channel.";
    const juce::String none = "No compatible release in this channel.";

    // A minimum above the installed version skips the entry instead of failing the manifest:
    // 0.21.0 with minimum 0.20.0 gives no compatible release, while a minimum of exactly 0.19.1 is
    // met. The last row is one byte shorter than the size refused in the first test, which makes
    // 32768 bytes the largest accepted size.
    const Case cases[] = {
        { "same version",             makeManifest ({ releaseWithVersion ("0.19.1") }), UpdateState::upToDate, upToDate, {} },
        { "older version",            makeManifest ({ releaseWithVersion ("0.18.0") }), UpdateState::upToDate, upToDate, {} },
        { "newer pre-release",        makeManifest ({ releaseWithVersion ("0.20.0-beta.1") }), UpdateState::updateAvailable, "Tindrel 0.20.0-beta.1 is available.", "0.20.0-beta.1" },
        { "same, other build",        makeManifest ({ releaseWithVersion ("0.19.1+2") }), UpdateState::upToDate, upToDate, {} },
        { "newer, metadata kept",     makeManifest ({ releaseWithVersion ("0.19.2+2") }), UpdateState::updateAvailable, "Tindrel 0.19.2+2 is available.", "0.19.2+2" },
        { "pre-release of installed", makeManifest ({ releaseWithVersion ("0.19.1-rc.1") }), UpdateState::upToDate, upToDate, {} },
        { "below minimum: skipped",   makeManifest ({ releaseWithVersion ("0.21.0").text ("minimumSupportedVersion", "0.20.0") }), UpdateState::noCompatibleRelease, none, {} },
        { "minimum equal to version", makeManifest ({ releaseWithVersion ("0.19.1").text ("minimumSupportedVersion", "0.19.1") }), UpdateState::upToDate, upToDate, {} },
        { "minimum met",              makeManifest ({ releaseWithVersion ("0.21.0").text ("minimumSupportedVersion", "0.19.1") }), UpdateState::updateAvailable, "Tindrel 0.21.0 is available.", "0.21.0" },
        { "all for macos",            makeManifest ({ ReleaseFields().text ("platform", "macos") }), UpdateState::noCompatibleRelease, none, {} },
        { "platform compared exactly",makeManifest ({ ReleaseFields().text ("platform", "Linux") }), UpdateState::noCompatibleRelease, none, {} },
        { "only other channels",      makeManifest ({ ReleaseFields().text ("channel", "stable").text ("version", "1.0.0"),
                                                      ReleaseFields().text ("channel", "private").text ("audience", "team") }), UpdateState::noCompatibleRelease, none, {} },
        { "private audiences differ", makeManifest ({ ReleaseFields().text ("channel", "private").text ("audience", "a"),
                                                      ReleaseFields().text ("channel", "private").text ("audience", "b") }), UpdateState::noCompatibleRelease, none, {} },
        { "empty release list",       makeManifest ({}), UpdateState::noCompatibleRelease, none, {} },
        { "unknown keys ignored",     "{\"schemaVersion\": 1, \"releases\": [], \"extra\": {\"a\": [1, 2]}}", UpdateState::noCompatibleRelease, none, {} },
        { "trailing white space",     makeManifest ({ releaseWithVersion ("0.18.0") }) + "\r\n", UpdateState::upToDate, upToDate, {} },
        { "exactly 32768 bytes",      manifestOfSize (32768), UpdateState::updateAvailable, "Tindrel 0.20.0-beta.1 is available.", "0.20.0-beta.1" },
    };

    for (const auto& c : cases)
    {
        const auto status = evaluate (c.manifest);
        EXPECT_EQ (status.state, c.state) << c.what;
        EXPECT_EQ (status.message, c.message) << c.what;
        EXPECT_EQ (status.release.version, c.release) << c.what;
        EXPECT_FALSE (status.checking) << c.what;
        EXPECT_EQ (status.lastSuccessTime, 0) << c.what;
    }
}

TEST (UpdateManifestEvaluationTest, FillsTheReleaseFromTheMatchingEntry)
{
    // The windows entry comes first and has the higher version, so picking by position or by
    // version alone would return 9.0.0.
    const auto manifest = makeManifest ({
        ReleaseFields().text ("platform", "windows").text ("version", "9.0.0"),
        ReleaseFields().raw ("mandatory", "true").raw ("message", "\"Party \\ud83c\\udf89 time\"")
    });

    const auto status = evaluate (manifest);
    // ASSERT ends the test here, because the fields checked below are only meaningful when an
    // update was found.
    ASSERT_EQ (status.state, UpdateState::updateAvailable);
    EXPECT_EQ (status.release.version, "0.20.0-beta.1");
    EXPECT_EQ (status.release.updateUrl, "https://updates.tindrel.localhost/download/0.20.0-beta.1");
    EXPECT_EQ (status.release.releaseNotesUrl, "https://updates.tindrel.localhost/notes/0.20.0-beta.1");
    // The two escapes form a surrogate pair that must be joined into one character, U+1F389, which
    // is the four bytes F0 9F 8E 89 in UTF-8. CharPointer_UTF8 is needed because juce::String
    // expects plain ASCII from a bare char pointer.
    EXPECT_EQ (status.release.message, juce::String (juce::CharPointer_UTF8 ("Party \xf0\x9f\x8e\x89 time")));
    EXPECT_TRUE (status.release.mandatory);
    // The entry sets mandatory but not securityUpdate, so mixing up the two flags would show.
    EXPECT_FALSE (status.release.securityUpdate);

    // A character outside the basic plane counts once towards the 240-character limit.
    const auto emoji = juce::String ("\\ud83c\\udf89");
    // The doubled backslashes put the 12-character escape itself into the JSON. 240 copies are 480
    // UTF-16 units or 960 UTF-8 bytes once decoded, so a limit counted in either of those would
    // refuse this message.
    EXPECT_EQ (evaluate (makeManifest ({ ReleaseFields().raw ("message", "\"" + juce::String::repeatedString (emoji, 240) + "\"") })).state,
               UpdateState::updateAvailable);
    // One character more is refused for its metadata; the manifest is still far below the size
    // limit.
    EXPECT_EQ (evaluate (makeManifest ({ ReleaseFields().raw ("message", "\"" + juce::String::repeatedString (emoji, 241) + "\"") })).message,
               invalidMetadata);
}

// A private entry matches only when its audience equals the configured one, and an entry from
// another channel must not stand in for it.
TEST (UpdateManifestEvaluationTest, MatchesAPrivateAudience)
{
    auto configuration = test::makeManifestConfiguration();
    configuration.channel = "private";
    configuration.audience = "team";

    // Only the "team" entry matches, and its 0.19.1 equals the installed version. Ignoring the
    // audience could select 5.0.0 and ignoring the channel 6.0.0, and either would be reported as
    // an available update.
    const auto manifest = makeManifest ({
        ReleaseFields().text ("channel", "private").text ("audience", "other").text ("version", "5.0.0"),
        ReleaseFields().text ("channel", "private").text ("audience", "team").text ("version", "0.19.1"),
        ReleaseFields().text ("version", "6.0.0")
    });

    const auto status = evaluateManifest (manifest, configuration);
    EXPECT_EQ (status.state, UpdateState::upToDate);
    // The text names the channel but not the audience.
    EXPECT_EQ (status.message, "You are up to date in the private channel.");
}

} // namespace
} // namespace vorn::updates
