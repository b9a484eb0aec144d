/*
 * Checks the two steps that turn received bytes into update data: strict decoding of the bytes to
 * text, and parsing of the text as JSON. The decoder refuses input with an empty optional and the
 * parser with a void value, so a refusal differs from an empty text. The refusal tables include
 * inputs that a lenient reader would accept with a changed meaning.
 */
#include "updates/UpdateJson.h"
#include "updates/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::updates
{
namespace
{

TEST (UpdateJsonTest, JoinsEscapedSurrogatePairs)
{
    // The raw string literal passes the escapes to the parser untouched. The first two are the
    // halves of U+1F389 and must join into one character, so the length is 3: x, the joined
    // character and y.
    const auto parsed = parseUpdateJson (R"({"a": "x\ud83c\udf89y", "b": ["\u00e9"]})");
    ASSERT_TRUE (parsed.isObject());
    EXPECT_EQ (parsed["a"].toString(), juce::String (juce::CharPointer_UTF8 ("x\xf0\x9f\x8e\x89y")));
    EXPECT_EQ (parsed["a"].toString().length(), 3);
    EXPECT_EQ (parsed["b"][0].toString(), juce::String::charToString (0xe9));
}

TEST (UpdateJsonTest, RefusesWhatJucesParserWouldMisread)
{
    struct Case { const char* what; std::string text; };

    // 18446744073709551617 is 2^64 + 1, so a reader that wraps at 64 bits would take it for schema
    // version 1. In the nesting row the brackets stand between two single-quoted double quotes: a
    // depth count that knows double quotes alone would take them for string contents and miss
    // them.
    const Case cases[] = {
        { "lone high surrogate",        R"({"a": "\ud83c"})" },
        { "lone low surrogate",         R"({"a": ["\udf89x"]})" },
        { "reversed pair",              R"({"a": "\udf89\ud83c"})" },
        { "surrogate in a key",         R"({"\ud83c": 1})" },
        { "integer of 19 digits",       R"({"a": 1234567890123456789})" },
        { "integer wrapping to 1",      R"({"schemaVersion": 18446744073709551617})" },
        { "single-quoted string",       R"({"a": 'b'})" },
        { "nesting hidden by quotes",   R"({"a": ['"', [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]], '"']})" },
        { "too deep",                   std::string (17, '[') + std::string (17, ']') },
        { "not JSON",                   "{\"a\": }" },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (parseUpdateJson (juce::String::fromUTF8 (c.text.c_str())).isVoid()) << c.what;

    // 18 digits are accepted. The 19 digits of 1234567890123456789 are refused as a number, though
    // that value would fit in 64 bits, but inside a string they do not count.
    EXPECT_EQ (static_cast<juce::int64> (parseUpdateJson (R"({"a": 123456789012345678})")["a"]), 123456789012345678);
    EXPECT_TRUE (parseUpdateJson (R"({"a": "1234567890123456789 in a string is fine"})").isObject());
}

TEST (UpdateUtf8TextTest, DecodesOnlyStrictUtf8)
{
    struct Case { const char* what; std::string bytes; bool valid; };

    // Rows stand on both sides of a limit: f4 8f bf bf encodes U+10FFFF, the last code point, and
    // f4 90 80 80 is one above it. Both overlong rows spell a slash in more bytes than it needs.
    // The NUL row gives its length of 3, since a string made from the literal alone would end at
    // the NUL.
    const Case cases[] = {
        { "ASCII",                    "{\"a\": 1}", true },
        { "two, three, four bytes",   "\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\x89", true },
        { "largest code point",       "\xf4\x8f\xbf\xbf", true },
        { "overlong slash",           "\xc0\xaf", false },
        { "overlong three bytes",     "\xe0\x80\xaf", false },
        { "encoded surrogate",        "\xed\xa0\x80", false },
        { "above U+10FFFF",           "\xf4\x90\x80\x80", false },
        { "stray continuation",       "a\x80", false },
        { "truncated sequence",       "a\xe2\x80", false },
        { "UTF-16 byte-order mark",   "\xff\xfe{\x00}\x00", false },
        { "Latin-1",                  "caf\xe9", false },
        { "NUL byte",                 std::string ("a\0b", 3), false },
    };

    for (const auto& c : cases)
    {
        const auto decoded = decodeUtf8Text (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (decoded.has_value(), c.valid) << c.what;

        if (decoded.has_value())
            EXPECT_EQ (decoded->toStdString(), c.bytes) << c.what;
    }

    // A leading UTF-8 byte-order mark is dropped, not refused. A null pointer with size 0 is valid
    // input and gives an empty text.
    const std::string withMark = "\xef\xbb\xbf{}";
    EXPECT_EQ (decodeUtf8Text (withMark.data(), withMark.size()), juce::String ("{}"));
    EXPECT_EQ (decodeUtf8Text (nullptr, 0), juce::String());
}

} // namespace
} // namespace vorn::updates
