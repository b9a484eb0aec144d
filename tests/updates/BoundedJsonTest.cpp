/*
 * Feeds isBoundedJson texts that lie just inside and just outside its bounds. The first test
 * varies nesting, closing and strings under a generous byte limit; the second keeps the text
 * simple and moves the byte limit by one.
 */
#include "updates/BoundedJson.h"

#include <gtest/gtest.h>

namespace vorn::updates
{
namespace
{

// For example, 3 levels give "[[[]]]".
juce::String nested (int levels)
{
    return juce::String::repeatedString ("[", levels) + juce::String::repeatedString ("]", levels);
}

TEST (UpdateBoundedJsonTest, BoundsNestingAndStrings)
{
    struct Case { juce::String text; bool bounded; };

    // An object around the brackets counts as a level too: around 15 it makes 16, which passes,
    // and around 16 it makes 17, which does not.
    const Case cases[] = {
        { "", true },
        { "{}", true },
        { "]", false },
        { "{\"a\": 1}}", false },
        { "\"abc", false },
        { "[\"abc]", false },
        { "[", false },
        { "[\"]]]}}}\"]", true },               // brackets inside strings are ignored
        { "[\"a\\\"]]]\"]", true },             // so is an escaped quote
        { "[\"a\\\\\"]", true },                // an escaped backslash ends the escape
        { "[}", true },                         // kinds are not paired: only depth is bounded
        { nested (16), true },
        { nested (17), false },
        { "{\"a\":" + nested (15) + "}", true },
        { "{\"a\":" + nested (16) + "}", false },
    };

    // The longest text has 38 bytes, so the limit of 1000 never decides a case.
    for (const auto& c : cases)
        EXPECT_EQ (isBoundedJson (c.text, 1000), c.bounded) << c.text;
}

TEST (UpdateBoundedJsonTest, CountsUtf8BytesAgainstTheLimit)
{
    const juce::String valid = "{\"a\": \"b\"}";
    // 10 bytes here, so a limit of 10 passes and 9 fails.
    const auto size = static_cast<std::uint64_t> (valid.getNumBytesAsUTF8());

    EXPECT_TRUE (isBoundedJson (valid, size));
    EXPECT_FALSE (isBoundedJson (valid, size - 1));

    const auto accented = juce::String::fromUTF8 ("[\"\xc3\xa9\"]");   // 5 characters, 6 bytes
    EXPECT_TRUE (isBoundedJson (accented, 6));
    EXPECT_FALSE (isBoundedJson (accented, 5));
}

} // namespace
} // namespace vorn::updates
