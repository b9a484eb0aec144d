#include "updates/TrustedUpdateLink.h"

#include <regex>

namespace vorn::updates
{

namespace
{
    constexpr int maxLinkLength = 2048;
    constexpr int maxHostLength = 253; // the longest name DNS can carry
    const juce::String scheme ("https://");

    const std::regex& hostNamePattern()
    {
        static const std::regex pattern (R"(^[a-z0-9-]+(\.[a-z0-9-]+)+$)", std::regex::ECMAScript);
        return pattern;
    }

    // Links are opened in the default browser, which on Linux JUCE does through "/bin/sh -c" with
    // the link in double quotes. Besides the characters refused outright below, a link may only
    // hold letters, digits and the characters a URL allows unencoded, less "$" and "'" (and the
    // brackets, which belong only to a host): no quote, backquote, "<", ">", "|", "{", "}", "^",
    // control or non-ASCII character can reach a command line.
    bool isPlainLinkCharacter (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || juce::String ("-._~%/?=+,:;&!*()").containsChar (c);
    }

    bool isAllowedHost (const juce::String& host, const juce::String& allowedHosts)
    {
        int start = 0;

        for (;;)
        {
            const int comma = allowedHosts.indexOfChar (start, ',');
            const auto piece = comma < 0 ? allowedHosts.substring (start) : allowedHosts.substring (start, comma);

            if (piece == host)
                return true;

            if (comma < 0)
                return false;

            start = comma + 1;
        }
    }
} // namespace

bool isTrustedUpdateLink (const juce::String& url, const juce::String& allowedHosts)
{
    if (url.length() > maxLinkLength)
        return false;

    if (! url.startsWith (scheme))
        return false;

    if (url.containsAnyOf (juce::String ("\\@\r\n\t ")))
        return false;

    if (url.containsChar ('#'))
        return false;

    const auto rest = url.substring (scheme.length());

    for (auto p = rest.getCharPointer(); ! p.isEmpty();)
        if (! isPlainLinkCharacter (p.getAndAdvance()))
            return false;

    const auto host = rest.upToFirstOccurrenceOf ("/", false, false);

    if (host.length() > maxHostLength || ! std::regex_match (host.toStdString(), hostNamePattern()))
        return false;

    return isAllowedHost (host, allowedHosts);
}

} // namespace vorn::updates
