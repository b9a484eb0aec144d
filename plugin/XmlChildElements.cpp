/*
 * Walks the text from one '<' to the next, counting open elements, and hands out the root's
 * children as views into that text, so the views last only as long as the text does. Comments,
 * processing instructions and CDATA sections are jumped over whole, since a '<' inside them opens
 * no element.
 */
#include "plugin/XmlChildElements.h"

#include "engine/state/XmlStartTag.h"

namespace
{
constexpr auto notFound = std::string_view::npos;

bool startsAt (std::string_view text, size_t pos, std::string_view prefix) noexcept
{
    return text.substr (pos, prefix.size()) == prefix;
}

size_t skipPast (std::string_view text, size_t from, std::string_view marker) noexcept
{
    const auto found = text.find (marker, from);
    return found == notFound ? notFound : found + marker.size();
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
            // Starts after the opening mark, so that its own dashes cannot serve as the start of
            // the closing one.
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

            // With a inside the root r, the end tag of a lowers depth from 2 to 1 and reports a;
            // that of r lowers it to 0 and reports nothing.
            if (pos != notFound && --depth == 1)
            {
                child.text = text.substr (childStart, pos - childStart);
                visit (child);
            }
        }
        else
        {
            const auto start = pos;
            pos = vorn::xmltag::endOfStartTag (text, start + 1);

            if (pos == notFound)
                return;

            const auto name = text.substr (start + 1, vorn::xmltag::endOfName (text, start + 1) - start - 1);
            // pos is one past the '>', so a self-closing tag has its slash two characters back.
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

            // A self-closing element has no end tag to lower depth again, so it must not raise it.
            if (! selfClosing)
                ++depth;
        }

        if (pos == notFound)
            return;
    }
}
