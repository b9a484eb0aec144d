/*
 * Checks two scans over the text of an XML start tag: one finds where the tag ends, the other an
 * attribute's raw value by its name. Each test walks a table of rows, compares the result on the
 * whole text with the expected one, then repeats the call on each prefix of that text. The
 * prefixes share the full text's memory, so a scan that ran on beyond a prefix would show as a
 * result outside it.
 */
#include "engine/state/XmlStartTag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace
{
using namespace std::string_view_literals;
constexpr auto npos = std::string_view::npos;

// Where a start tag ends. The readers start the scan at different places (the settings reader just
// after the '<', the preset list's header reader just after the tag's name); both must find the same end.
TEST (XmlStartTagTest, EndOfStartTagSkipsQuotedValues)
{
    struct Row
    {
        const char* what;
        std::string_view text;
        // Counted from the start of the text, not from where the scan began. In the row with '>'
        // in single quotes, the quoted '>' is at index 8 and the tag's own at 12, so 13 is
        // expected.
        size_t end; // just past the tag's '>', or npos
    };
    const Row rows[] = {
        { "plain", "<a b=\"1\">rest", 9 },
        { "self-closing", "<a/>", 4 },
        { "no attributes", "<abc>", 5 },
        { "'>' in double quotes", "<a b=\"x>y\" c='2'>", 17 },
        { "'>' in single quotes", "<a b='1/>2'/>", 13 },
        { "the other quote inside", "<a b='say \"hi\">' c=\"it's>\">tail", 27 },
        { "unterminated double quote", "<a b=\"x>", npos },
        { "a quote closed by the other kind", "<a b='x\">", npos },
        { "no '>'", "<a b=\"1\"", npos },
        { "only the '<'", "<", npos },
        { "empty", "", npos },
        { "white space around '='", "<a \n b \t=\r\n 'v>' >", 18 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Index 1 equals the length of the text that is only '<' and exceeds that of the empty
        // text, so both calls must accept such a start.
        EXPECT_EQ (vorn::xmltag::endOfStartTag (row.text, 1), row.end);
        EXPECT_EQ (vorn::xmltag::endOfStartTag (row.text, vorn::xmltag::endOfName (row.text, 1)), row.end);

        // Cut anywhere, the tag ends inside what is left or not at all: no read past the text's end.
        for (size_t length = 0; length <= row.text.size(); ++length)
        {
            const auto cut = row.text.substr (0, length);
            const auto end = vorn::xmltag::endOfStartTag (cut, 1);
            // npos is tested first, since cut[npos - 1] would index far outside the view.
            EXPECT_TRUE (end == npos || (end <= length && cut[end - 1] == '>')) << length;
        }
    }

    EXPECT_EQ (vorn::xmltag::endOfStartTag ("<a>", 3), npos) << "a scan starting at the end";
    EXPECT_EQ (vorn::xmltag::endOfStartTag ("<a>", 99), npos) << "a scan starting past the end";
}

// An attribute's raw value by its exact name.
TEST (XmlStartTagTest, FindRawAttributeTakesTheExactName)
{
    struct Row
    {
        const char* what;
        std::string_view tag, name;
        // nullopt means not found, which differs from an empty value that was found. Views compare
        // by content, so only the loop over the cuts checks where a value lies.
        std::optional<std::string_view> value;
    };
    const Row rows[] = {
        { "double quotes", "<VALUE name=\"a\" val=\"1\"/>", "val", "1"sv },
        { "single quotes", "<VALUE name='a' val='1'/>", "name", "a"sv },
        { "the other quote inside", "<VALUE val='say \"hi\"' name=\"it's\">", "name", "it's"sv },
        { "'>' inside a value before it", "<VALUE val=\"1/>2\" name=\"b\">", "name", "b"sv },
        { "'>' inside its value", "<VALUE val=\"1/>2\" name=\"b\">", "val", "1/>2"sv },
        { "a suffix of an earlier name", "<VALUE xname=\"no\" name=\"yes\"/>", "name", "yes"sv },
        { "a suffix of the only name", "<VALUE interval=\"9\"/>", "val", std::nullopt },
        { "a prefix of the only name", "<VALUE names=\"x\"/>", "name", std::nullopt },
        { "names differ in case", "<VALUE NAME=\"a\"/>", "name", std::nullopt },
        { "white space around '='", "<VALUE name = \"a\" >", "name", "a"sv },
        { "line breaks and tabs around '='", "<VALUE\n\tname\r\n=\t'a'/>", "name", "a"sv },
        { "empty value", "<VALUE name=\"\"/>", "name", ""sv },
        { "unterminated quote", "<VALUE name=\"a/>", "name", std::nullopt },
        { "unterminated quote before it", "<VALUE other=\"x name=\"y\">", "name", std::nullopt },
        { "unquoted value", "<VALUE name=a/>", "name", std::nullopt },
        { "a name with no value", "<VALUE checked name=\"a\"/>", "name", std::nullopt },
        { "the text ends after '='", "<VALUE name=", "name", std::nullopt },
        { "no attributes", "<VALUE/>", "name", std::nullopt },
        { "an empty name asked", "<VALUE name=\"a\"/>", "", std::nullopt },
        { "only the '<'", "<", "name", std::nullopt },
        { "empty", "", "name", std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (vorn::xmltag::findRawAttribute (row.tag, row.name), row.value);

        // Cut anywhere, a value found lies inside what is left.
        for (size_t length = 0; length <= row.tag.size(); ++length)
        {
            const auto cut = row.tag.substr (0, length);
            // The comparison is strict because the closing quote must be inside the cut too. With
            // name="a" in the tag, a cut just after the a must find nothing, and one character
            // more gives the value.
            if (const auto value = vorn::xmltag::findRawAttribute (cut, row.name))
                EXPECT_TRUE (value->data() >= cut.data() && value->data() + value->size() < cut.data() + cut.size()) << length;
        }
    }
}

} // namespace
