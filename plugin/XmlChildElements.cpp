#include "plugin/XmlChildElements.h"

namespace
{
constexpr auto notFound = std::string_view::npos;

bool isChildScanSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isChildScanNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == ':' || c == '.';
}

bool startsAt (std::string_view text, size_t pos, std::string_view prefix) noexcept
{
    return text.substr (pos, prefix.size()) == prefix;
}

size_t skipPast (std::string_view text, size_t from, std::string_view marker) noexcept
{
    const auto found = text.find (marker, from);
    return found == notFound ? notFound : found + marker.size();
}

// Just past the '>' of the start tag at pos; a quoted attribute value may hold '>'.
size_t endOfStartTag (std::string_view text, size_t pos) noexcept
{
    for (char quote = 0; ++pos < text.size();)
    {
        const char c = text[pos];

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

    return notFound;
}

size_t endOfName (std::string_view text, size_t pos) noexcept
{
    while (pos < text.size() && isChildScanNameChar (text[pos]))
        ++pos;
    return pos;
}
} // namespace

void visitRootChildElements (std::string_view text, std::string_view& rootName,
                             const std::function<void (const XmlChildElement&)>& visit)
{
    int depth = 0; // 1 inside the root, 2 inside one of its children
    size_t childStart = 0;
    XmlChildElement child;

    for (size_t pos = text.find ('<'); pos != notFound && pos < text.size(); pos = text.find ('<', pos))
    {
        if (startsAt (text, pos, "<!--"))
        {
            pos = skipPast (text, pos + 4, "-->");
        }
        else if (startsAt (text, pos, "<?"))
        {
            pos = skipPast (text, pos + 2, "?>");
        }
        else if (startsAt (text, pos, "<![CDATA["))
        {
            pos = skipPast (text, pos + 9, "]]>");
        }
        else if (startsAt (text, pos, "</"))
        {
            pos = skipPast (text, pos + 2, ">");

            if (pos != notFound && --depth == 1)
            {
                child.text = text.substr (childStart, pos - childStart);
                visit (child);
            }
        }
        else
        {
            const auto start = pos;
            pos = endOfStartTag (text, start);

            if (pos == notFound)
                return;

            const auto name = text.substr (start + 1, endOfName (text, start + 1) - start - 1);
            const bool selfClosing = text[pos - 2] == '/';

            if (depth == 0)
            {
                rootName = name;
            }
            else if (depth == 1)
            {
                child = { name, text.substr (start, pos - start), {} };
                childStart = start;

                if (selfClosing)
                {
                    child.text = child.startTag;
                    visit (child);
                }
            }

            if (! selfClosing)
                ++depth;
        }

        if (pos == notFound)
            return;
    }
}

std::optional<std::string_view> findRawXmlAttribute (std::string_view startTag, std::string_view attributeName)
{
    auto pos = endOfName (startTag, 1); // past '<' and the tag name

    for (;;)
    {
        while (pos < startTag.size() && isChildScanSpace (startTag[pos]))
            ++pos;

        const auto nameEnd = endOfName (startTag, pos);

        if (nameEnd == pos)
            return std::nullopt; // '/' or '>': no more attributes

        const auto name = startTag.substr (pos, nameEnd - pos);
        pos = nameEnd;

        while (pos < startTag.size() && (isChildScanSpace (startTag[pos]) || startTag[pos] == '='))
            ++pos;

        if (pos >= startTag.size())
            return std::nullopt;

        const char quote = startTag[pos];
        const auto valueEnd = startTag.find (quote, pos + 1);

        if ((quote != '"' && quote != '\'') || valueEnd == notFound)
            return std::nullopt;

        if (name == attributeName)
            return startTag.substr (pos + 1, valueEnd - pos - 1);

        pos = valueEnd + 1;
    }
}
