/*
 * Checks how version texts are parsed and how the parsed versions are ordered. One table pairs
 * accepted texts with the identifier lists they must split into, and a second test lists texts
 * that must yield no value. The two ordering tests go from text to result through a shared helper
 * that parses both sides before comparing them.
 */
#include "updates/SemanticVersion.h"

#include <gtest/gtest.h>

namespace vorn::updates
{
namespace
{

// Returns -99 when either text fails to parse. That lies outside the -1, 0 and 1 that callers
// expect, so a parse failure also fails the comparison, while the two checks name the text at
// fault.
int compareTexts (const char* a, const char* b)
{
    const auto va = parseSemanticVersion (a);
    const auto vb = parseSemanticVersion (b);
    EXPECT_TRUE (va.has_value()) << a;
    EXPECT_TRUE (vb.has_value()) << b;
    return (va && vb) ? compareVersions (*va, *vb) : -99;
}

TEST (UpdateSemanticVersionTest, ParsesWellFormedVersions)
{
    struct Case { juce::String text; juce::StringArray core; juce::StringArray preRelease; };

    // The prefix takes 6 characters, so 122 letters make 128, the longest text accepted. The next
    // test uses 123 letters, 129 characters in all, and must be refused.
    const juce::String longest = "1.0.0-" + juce::String::repeatedString ("a", 122);
    ASSERT_EQ (longest.length(), 128);

    // Identifiers stay text: 12345678901234567890 does not fit a signed 64-bit integer and must
    // come back digit for digit. Build metadata appears in neither list.
    const Case cases[] = {
        { "0.0.0",              { "0", "0", "0" },    {} },
        { "1.2.3-alpha.1",      { "1", "2", "3" },    { "alpha", "1" } },
        { "1.0.0-0a",           { "1", "0", "0" },    { "0a" } },
        { "1.0.0+build.5",      { "1", "0", "0" },    {} },
        { "1.0.0-x-y-z.--",     { "1", "0", "0" },    { "x-y-z", "--" } },
        { "1.0.0-rc.1+b.7",     { "1", "0", "0" },    { "rc", "1" } },
        { "12345678901234567890.0.1", { "12345678901234567890", "0", "1" }, {} },
        { longest,              { "1", "0", "0" },    { juce::String::repeatedString ("a", 122) } },
    };

    for (const auto& c : cases)
    {
        const auto version = parseSemanticVersion (c.text);
        ASSERT_TRUE (version.has_value()) << c.text;
        EXPECT_EQ (version->core, c.core) << c.text;
        EXPECT_EQ (version->preRelease, c.preRelease) << c.text;
    }
}

TEST (UpdateSemanticVersionTest, RejectsMalformedVersions)
{
    const juce::String tooLong = "1.0.0-" + juce::String::repeatedString ("a", 123);
    ASSERT_EQ (tooLong.length(), 129);

    // A leading zero is refused in the three core numbers and in a numeric identifier such as 01,
    // whereas 0a passes above because the letter makes it alphanumeric. Nothing is trimmed, so a
    // single space or newline at either end is enough to refuse a text.
    for (const char* text : { "", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "1.2.3-01",
                                     "1.2.3-", "1.2.3+", "1.2.3-a..b", "1.2.3+a..b", "v1.2.3", "1.2.3 ",
                                     " 1.2.3", "1.2.3-a_b", "1.2.3-\xc3\xa9", "-1.2.3", "1.2.3\n" })
        EXPECT_FALSE (parseSemanticVersion (juce::String::fromUTF8 (text)).has_value()) << text;

    EXPECT_FALSE (parseSemanticVersion (tooLong).has_value());
}

TEST (UpdateSemanticVersionTest, OrdersByPrecedence)
{
    // Strictly ascending, so the two indexes alone give the expected sign for all 13 x 13 pairs. A
    // new entry must go in at its proper place. A plain text comparison would put beta.11 before
    // beta.2 and 10.0.0 before 9.99.99.
    const char* ascending[] = { "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                                "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1",
                                "1.1.0", "2.0.0", "9.99.99", "10.0.0" };

    for (size_t i = 0; i < std::size (ascending); ++i)
        for (size_t j = 0; j < std::size (ascending); ++j)
            EXPECT_EQ (compareTexts (ascending[i], ascending[j]), i < j ? -1 : (i > j ? 1 : 0))
                << ascending[i] << " vs " << ascending[j];
}

TEST (UpdateSemanticVersionTest, ComparesEdgeCases)
{
    struct Case { const char* a; const char* b; int expected; };

    const Case cases[] = {
        { "2.0.0+a", "2.0.0+b", 0 },                        // build metadata takes no part
        { "1.0.0+build.5", "1.0.0", 0 },
        { "100000000000000000000.0.0", "99999999999999999999.0.0", 1 }, // longer than any integer type
        { "1.0.0-2", "1.0.0-10", -1 },                      // numeric identifiers compare as numbers
        { "1.0.0-999", "1.0.0-a", -1 },                     // numeric is lower than alphanumeric
        { "1.0.0-B", "1.0.0-a", -1 },                       // ASCII order
        { "1.0.0-alpha", "1.0.0-alpha-1", -1 },             // a proper prefix is lower
        { "1.0.0-0a", "1.0.0-1", 1 },                       // "0a" is alphanumeric
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (compareTexts (c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ (compareTexts (c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

} // namespace
} // namespace vorn::updates
