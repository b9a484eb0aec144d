/*
 * Scans a single XML start tag in place by moving an index over a string view. endOfStartTag finds
 * where the tag ends; findRawAttribute walks the attributes of such a tag in order. The values it
 * returns are views into the caller's text, which must outlive them.
 */
#include "engine/state/XmlStartTag.h"

namespace vorn::xmltag
{

bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == ':' || c == '.';
}

size_t endOfName (std::string_view text, size_t pos) noexcept
{
    while (pos < text.size() && isNameChar (text[pos]))
        ++pos;
    return pos;
}

size_t endOfStartTag (std::string_view text, size_t from) noexcept
{
    char quote = 0;

    for (auto pos = from; pos < text.size(); ++pos)
    {
        const char c = text[pos];

        // Only the quote character that opened a value closes it, so in a="it's>" both the
        // apostrophe and the '>' are passed over.
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            return pos + 1;
        }
    }

    return std::string_view::npos;
}

std::optional<std::string_view> findRawAttribute (std::string_view startTag, std::string_view attributeName) noexcept
{
    auto pos = endOfName (startTag, 1); // past '<' and the tag name

    for (;;)
    {
        while (pos < startTag.size() && isSpace (startTag[pos]))
            ++pos;

        const auto nameEnd = endOfName (startTag, pos);

        if (nameEnd == pos)
            return std::nullopt; // '/' or '>': no more attributes

        const auto name = startTag.substr (pos, nameEnd - pos);
        pos = nameEnd;

        while (pos < startTag.size() && (isSpace (startTag[pos]) || startTag[pos] == '='))
            ++pos;

        if (pos >= startTag.size())
            return std::nullopt;

        const char quote = startTag[pos];
        const auto valueEnd = startTag.find (quote, pos + 1);

        if ((quote != '"' && quote != '\'') || valueEnd == std::string_view::npos)
            return std::nullopt;

        // In <Bank index="2"> the quotes stand at 12 and 14, so the value is the one character at
        // 13. An empty value gives an empty view, which differs from nullopt.
        if (name == attributeName)
            return startTag.substr (pos + 1, valueEnd - pos - 1);

        pos = valueEnd + 1;
    }
}

} // namespace vorn::xmltag
