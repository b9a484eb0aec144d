/*
 * Exercises the decision whether an update link may be used, given the link and a comma-separated
 * list of allowed hosts. The first test fixes the list and varies the link, the second fixes the
 * link and varies the list, and the third probes the length limits from both sides. A link must
 * pass on its form and on its host, so a refusal on either is final.
 */
#include "updates/TrustedUpdateLink.h"

#include <gtest/gtest.h>

namespace vorn::updates
{
namespace
{

TEST (UpdateTrustedLinkTest, AcceptsOnlyPlainHttpsLinksToAnAllowedHost)
{
    const juce::String allowed = "tindrel.example";

    struct Case { juce::String url; bool trusted; };

    // The host must equal an allowed entry as a whole. Both evil.tindrel.example and
    // tindrel.example.evil contain the allowed name, so a substring, prefix or suffix match would
    // accept one of them. The row with a backslash and an at sign covers text that URL readers may
    // split into host and user in different ways.
    const Case cases[] = {
        { "https://tindrel.example", true },
        { "https://tindrel.example/", true },
        { "https://tindrel.example/releases/0.20.0?lang=en", true },
        { "https://tindrel.example/a-b_c~d%20e+f,g:h=i", true },
        { "https://tindrel.example:443/", false },             // port
        { "https://tindrel.example/#notes", false },           // fragment
        { "https://Tindrel.example/", false },                 // upper-case host
        { "https://user@tindrel.example/", false },            // user information
        { "https://tindrel.example/a b", false },
        { " https://tindrel.example/", false },
        { "https://tindrel.example/a\tb", false },
        { "https://tindrel.example\\@evil.example/", false },
        { "https://tindrel.example/\r\nX: y", false },
        { "HTTPS://tindrel.example/", false },
        { "http://tindrel.example/", false },
        { "https://tindrel.example?x=1", false },              // query without a path
        { "https://other.example/", false },
        { "https://evil.tindrel.example/", false },
        { "https://tindrel.example.evil/", false },
        { "https://localhost/", false },                       // no dot
        { "https://tindrel_x.example/", false },
        { "https://", false },
        // URL characters that are harmless inside a quoted command-line word are allowed ...
        { "https://tindrel.example/a;b&c=d!(e)*", true },
        // ... but nothing a shell expands or that ends the quoting.
        { "https://tindrel.example/$(id)", false },
        { "https://tindrel.example/a`id`", false },
        { "https://tindrel.example/a\"b", false },
        { "https://tindrel.example/a'b", false },
        { "https://tindrel.example/a|b", false },
        { "https://tindrel.example/a<b>", false },
        { "https://tindrel.example/{a}^b", false },
        { "https://tindrel.example/[a]", false },
        { "https://tindrel.example/" + juce::String::charToString (0x7f), false },
        { "https://tindrel.example/" + juce::String::charToString (0x0b), false },
        { "https://tindrel.example/" + juce::String::charToString (0xe9), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isTrustedUpdateLink (c.url, allowed), c.trusted) << c.url;
}

TEST (UpdateTrustedLinkTest, MatchesTheAllowedHostListExactly)
{
    const juce::String url = "https://tindrel.example/notes";

    struct Case { juce::String allowedHosts; bool trusted; };

    // The list is split at commas and the pieces are compared as they stand. In the third row the
    // second piece starts with a space, so it equals no host. A trailing dot also makes a
    // different text, although DNS would treat it as the same name.
    const Case cases[] = {
        { "tindrel.example", true },
        { "other.example,tindrel.example", true },
        { "other.example, tindrel.example", false },   // no trimming
        { "TINDREL.example", false },                  // no case folding
        { "tindrel.example.", false },
        { "", false },
        { ",", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isTrustedUpdateLink (url, c.allowedHosts), c.trusted) << "[" << c.allowedHosts << "]";
}

TEST (UpdateTrustedLinkTest, BoundsTheLinkAndHostLength)
{
    const juce::String prefix = "https://tindrel.example/";
    // The prefix is 24 characters long, so 2024 letters fill the link to 2048. Computing the count
    // keeps the total right if the prefix changes.
    const auto exactly2048 = prefix + juce::String::repeatedString ("a", 2048 - prefix.length());
    ASSERT_EQ (exactly2048.length(), 2048);

    EXPECT_TRUE (isTrustedUpdateLink (exactly2048, "tindrel.example"));
    EXPECT_FALSE (isTrustedUpdateLink (exactly2048 + "a", "tindrel.example"));

    // Host names longer than DNS allows are refused before any pattern matching.
    const auto longHost = juce::String::repeatedString ("a", 250) + ".example";
    // 250 letters and the 8 characters of the ending give a host of 258, above the limit of 253.
    // The whole link is still far below 2048 and the host is on the list, which leaves the host
    // length as the reason for refusal.
    EXPECT_FALSE (isTrustedUpdateLink ("https://" + longHost + "/", longHost));

    const auto hostOf253 = juce::String::repeatedString ("a", 245) + ".example";
    ASSERT_EQ (hostOf253.length(), 253);
    // 245 + 8 = 253 is exactly the limit and passes. The limit applies to the whole name, not to
    // the single labels between the dots.
    EXPECT_TRUE (isTrustedUpdateLink ("https://" + hostOf253 + "/", hostOf253));
}

} // namespace
} // namespace vorn::updates
