/*
 * Parses version text into lists of strings and orders two parsed versions. A pattern checks the
 * overall form, then the text is cut into core and pre-release parts, and a last pass applies the
 * one rule the pattern leaves open. Comparison relies on that work: digit strings can be ordered
 * by length first only because parsing has refused leading zeros.
 */
#include "updates/SemanticVersion.h"

#include <regex>
#include <string>

namespace vorn::updates
{

namespace
{
    constexpr int maxVersionLength = 128;

    const std::regex& semanticVersionPattern()
    {
        static const std::regex pattern (
            R"(^((0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*))(-([0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*))?(\+([0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*))?$)",
            std::regex::ECMAScript);
        return pattern;
    }

    bool isDigitsOnly (const std::string& text)
    {
        // Without this an empty text would count as a number.
        if (text.empty())
            return false;

        for (auto c : text)
            if (c < '0' || c > '9')
                return false;

        return true;
    }

    int sign (int value)
    {
        return value < 0 ? -1 : (value > 0 ? 1 : 0);
    }

    // Numbers as digit strings without leading zeros: the shorter one is smaller, equal lengths
    // compare digit by digit.
    int compareDigitStrings (const std::string& a, const std::string& b)
    {
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;

        return sign (a.compare (b));
    }

    int compareIdentifiers (const std::string& a, const std::string& b)
    {
        const bool aNumeric = isDigitsOnly (a);
        const bool bNumeric = isDigitsOnly (b);

        if (aNumeric && bNumeric)
            return compareDigitStrings (a, b);

        // A numeric identifier ranks below one with letters or hyphens: 1.0.0-7 is lower than
        // 1.0.0-alpha.
        if (aNumeric != bNumeric)
            return aNumeric ? -1 : 1;

        return sign (a.compare (b)); // ASCII order, a proper prefix being lower
    }

    juce::StringArray splitAtDots (const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens (text, ".", "");
        return parts;
    }
} // namespace

std::optional<SemanticVersion> parseSemanticVersion (const juce::String& text)
{
    // Tested before matching, since std::regex can recurse deeply on long input.
    if (text.length() > maxVersionLength)
        return std::nullopt;

    if (! std::regex_match (text.toStdString(), semanticVersionPattern()))
        return std::nullopt;

    // Build metadata is cut off first because it may contain a hyphen: "1.0.0+a-b" has no
    // pre-release part.
    const auto withoutBuild = text.upToFirstOccurrenceOf ("+", false, false);

    SemanticVersion version;
    version.core = splitAtDots (withoutBuild.upToFirstOccurrenceOf ("-", false, false));

    // Only the first hyphen separates: "1.0.0-x-y.2" gives the identifiers "x-y" and "2".
    if (withoutBuild.containsChar ('-'))
        version.preRelease = splitAtDots (withoutBuild.fromFirstOccurrenceOf ("-", false, false));

    // The pattern lets "1.0.0-01" through, and it is refused here; "0" and "0a" remain valid
    // identifiers.
    for (const auto& identifier : version.preRelease)
        if (identifier.length() >= 2 && identifier.startsWithChar ('0') && isDigitsOnly (identifier.toStdString()))
            return std::nullopt;

    if (version.core.size() != 3)
        return std::nullopt;

    return version;
}

// Both versions must come from parseSemanticVersion, as the three core parts are read without a
// size check.
int compareVersions (const SemanticVersion& a, const SemanticVersion& b)
{
    for (int i = 0; i < 3; ++i)
        if (auto result = compareDigitStrings (a.core[i].toStdString(), b.core[i].toStdString()); result != 0)
            return result;

    const bool aHasPreRelease = ! a.preRelease.isEmpty();
    const bool bHasPreRelease = ! b.preRelease.isEmpty();

    // With equal cores, 1.0.0-rc.1 is lower than 1.0.0.
    if (aHasPreRelease != bHasPreRelease)
        return aHasPreRelease ? -1 : 1;

    const int shared = juce::jmin (a.preRelease.size(), b.preRelease.size());

    for (int i = 0; i < shared; ++i)
        if (auto result = compareIdentifiers (a.preRelease[i].toStdString(), b.preRelease[i].toStdString()); result != 0)
            return result;

    // All shared identifiers are equal here, so the longer list wins: 1.0.0-alpha is lower than
    // 1.0.0-alpha.1.
    if (a.preRelease.size() != b.preRelease.size())
        return a.preRelease.size() < b.preRelease.size() ? -1 : 1;

    return 0;
}

} // namespace vorn::updates
