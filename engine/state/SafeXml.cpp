/*
 * Decides whether XML text may reach JUCE's parser, and parses it only after that. The entry
 * points feed one another: the binary container is unwrapped to bytes, a juce::String is passed on
 * as bytes, and the byte version checks the encoding, runs the scanner and then calls JUCE. The
 * scanner walks the text with one shared position that its helpers move forward, and keeps the
 * names of the open elements in a vector. A refusal at any stage comes out as false or a null
 * pointer.
 */
#include "engine/state/SafeXml.h"

#include "engine/state/MemoryBlockBase64.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vorn
{

namespace
{
bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Only ASCII characters count, so a byte of a multi-byte UTF-8 character ends the name, and a tag
// or attribute that uses one is refused by the check that follows.
bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

bool isHexDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char toUpperAscii (char c) noexcept { return c >= 'a' && c <= 'z' ? (char) (c - 'a' + 'A') : c; }

// The needle must not be empty, because its first character is read at once, and must be in upper
// case, because only the text is folded.
bool containsIgnoringCase (std::string_view text, std::string_view upperNeedle) noexcept
{
    if (upperNeedle.size() > text.size())
        return false;

    // A needle that begins with a character without case ('<') is searched for from one such
    // character to the next.
    const bool jumpToFirst = ! (upperNeedle[0] >= 'A' && upperNeedle[0] <= 'Z');
    for (size_t i = 0; i + upperNeedle.size() <= text.size(); ++i)
    {
        if (jumpToFirst && (i = text.find (upperNeedle[0], i)) == std::string_view::npos)
            return false;
        // The jump can land where the needle no longer fits: in "abcdefgh<!D" it moves i to 8, and
        // 8 + 9 exceeds the length of 11. Without this test the comparison would read past the
        // end.
        if (i + upperNeedle.size() > text.size())
            return false;
        size_t k = 0;
        while (k < upperNeedle.size() && toUpperAscii (text[i + k]) == upperNeedle[k])
            ++k;
        if (k == upperNeedle.size())
            return true;
    }
    return false;
}

// A juce::ValueTree made from XML decodes every attribute whose name begins with "base64:" as a
// juce::MemoryBlock, and JUCE's decoder allocates whatever byte count the text claims. Such an
// attribute is accepted only in the exact form JUCE writes, so its size is bounded by its text.
bool isAcceptableBinaryAttribute (std::string_view name, std::string_view rawValue) noexcept
{
    constexpr std::string_view binaryPrefix = "base64:";
    if (name.substr (0, binaryPrefix.size()) != binaryPrefix)
        return true;
    // The raw value is checked, before references are decoded. One that spells a character as a
    // reference is refused, since '&' is not in the alphabet.
    return isMemoryBlockBase64OfAnySize (rawValue, (size_t) std::numeric_limits<int>::max());
}

// A strict, non-recursive scanner for the subset of XML that the program writes and reads.
class UntrustedXmlScanner
{
public:
    // The scanner keeps only a view, so the text must outlive it.
    UntrustedXmlScanner (std::string_view textToScan, int depthLimit) : text (textToScan), maxDepth (depthLimit) {}

    bool scan()
    {
        bool rootOpened = false, rootClosed = false;
        std::vector<std::string_view> open;

        // JUCE's parser skips a processing instruction inside an element as if it were white
        // space, then rolls back to it to read the text that follows, and skips it again, for
        // ever: such an instruction must be followed (after white space, comments and further
        // instructions) by markup, never by text.
        bool afterInnerInstruction = false;

        while (pos < text.size())
        {
            const char c = text[pos];

            if (c == '<')
            {
                // Comments and CDATA sections are recognised before the general "<!" branch, which
                // refuses every other declaration.
                if (startsWith ("<!--"))
                {
                    // The search starts after the four opening characters, so the dashes of
                    // "<!-->" cannot serve as the comment's end as well.
                    if (! skipPast (4, "-->"))
                        return false;
                    // Skips the reset of afterInnerInstruction below: in "<a><?p?><!-- -->x</a>"
                    // the x still follows the instruction and must be refused.
                    continue;
                }
                if (startsWith ("<?"))
                {
                    if (! skipPast (2, "?>"))
                        return false;
                    // An instruction before or after the root leaves the flag false, since text is
                    // refused there anyway.
                    afterInnerInstruction = ! open.empty();
                    continue;
                }

                afterInnerInstruction = false;

                if (startsWith ("<![CDATA["))
                {
                    if (open.empty() || ! skipPast (9, "]]>"))
                        return false;
                }
                else if (startsWith ("</"))
                {
                    pos += 2;
                    const auto name = readName();
                    // The innermost open element must be the one that closes, so "<a><b></a>"
                    // fails here. The test for an empty vector comes first because back() needs an
                    // element.
                    if (open.empty() || name.empty() || name != open.back())
                        return false;
                    skipSpaces();
                    if (! consume ('>'))
                        return false;
                    open.pop_back();
                    if (open.empty())
                        rootClosed = true;
                }
                else if (startsWith ("<!"))
                {
                    return false;
                }
                else
                {
                    // A document has one root: in "<a/><b/>" the second tag is refused.
                    if (rootClosed)
                        return false;

                    ++pos;
                    const auto name = readName();
                    if (name.empty())
                        return false;

                    bool selfClosing = false;
                    if (! scanAttributes (selfClosing))
                        return false;

                    rootOpened = true;
                    if (selfClosing)
                    {
                        if (open.empty())
                            rootClosed = true;
                    }
                    else
                    {
                        // The size before the push is the number of enclosing elements. With a
                        // limit of 32 the vector never holds more than 32 names; self-closing
                        // elements do not enter it.
                        if ((int) open.size() >= maxDepth)
                            return false;
                        open.push_back (name);
                    }
                }
            }
            else if (c == '&')
            {
                // A reference stands for text, so it is refused wherever text is: outside the root
                // and after an inner instruction.
                if (open.empty() || afterInnerInstruction || ! scanReference())
                    return false;
            }
            else
            {
                // White space is accepted in both places but does not clear the flag, so text
                // after it is still caught.
                if ((open.empty() || afterInnerInstruction) && ! isSpace (c))
                    return false;
                ++pos;
            }
        }

        // Text that is empty or holds only comments ends here without a root and is refused, as is
        // a document that stops with elements still open.
        return rootOpened && rootClosed && open.empty();
    }

private:
    bool startsWith (std::string_view prefix) const noexcept
    {
        return text.substr (pos, prefix.size()) == prefix;
    }

    // Moves to just behind the terminator, or leaves the position alone when there is none.
    bool skipPast (size_t openingLength, std::string_view terminator) noexcept
    {
        const auto end = text.find (terminator, pos + openingLength);
        if (end == std::string_view::npos)
            return false;
        pos = end + terminator.size();
        return true;
    }

    bool consume (char c) noexcept
    {
        if (pos < text.size() && text[pos] == c)
        {
            ++pos;
            return true;
        }
        return false;
    }

    bool skipSpaces() noexcept
    {
        const auto start = pos;
        while (pos < text.size() && isSpace (text[pos]))
            ++pos;
        return pos != start;
    }

    // The result is a view into the scanned text, so it stays valid while it waits in the vector
    // of open elements. It is empty when no name starts here, which callers treat as an error.
    std::string_view readName() noexcept
    {
        const auto start = pos;
        while (pos < text.size() && isNameChar (text[pos]))
            ++pos;
        return text.substr (start, pos - start);
    }

    // After the tag name: attributes, then ">" or "/>".
    bool scanAttributes (bool& selfClosing)
    {
        for (;;)
        {
            // White space is required before each attribute but not before the closing bracket:
            // "<a>" passes, while the y in "<a x='1'y='2'>" is refused.
            const bool hadSpace = skipSpaces();

            if (startsWith ("/>"))
            {
                pos += 2;
                selfClosing = true;
                return true;
            }
            if (consume ('>'))
                return true;

            const auto attributeName = readName();
            if (! hadSpace || attributeName.empty())
                return false;
            skipSpaces();
            if (! consume ('='))
                return false;
            skipSpaces();

            if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\''))
                return false;
            // Only the same kind of quote ends the value; the other kind is ordinary content, as
            // in "it's".
            const char quote = text[pos++];
            const auto valueStart = pos;

            for (;;)
            {
                if (pos >= text.size())
                    return false;
                const char c = text[pos];
                if (c == quote)
                {
                    const auto value = text.substr (valueStart, pos - valueStart);
                    ++pos;
                    if (! isAcceptableBinaryAttribute (attributeName, value))
                        return false;
                    break;
                }
                if (c == '<')
                    return false;
                if (c == '&')
                {
                    if (! scanReference())
                        return false;
                    // scanReference has already moved behind the semicolon, so the step at the
                    // bottom would skip a character unseen, perhaps the closing quote.
                    continue;
                }
                ++pos;
            }
        }
    }

    // "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#digits;" or "&#xhex;".
    bool scanReference() noexcept
    {
        ++pos;
        for (std::string_view name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (name))
            {
                pos += name.size();
                return true;
            }
        }

        // Any other named reference, such as "&nbsp;", ends here, so no entity beyond the five
        // predefined ones gets through.
        if (! consume ('#'))
            return false;

        const bool hex = consume ('x');
        // The highest Unicode code point, 1114111 or 10FFFF in hexadecimal, needs 7 decimal or 6
        // hexadecimal digits.
        const size_t maxDigits = hex ? 6 : 7;
        size_t digits = 0;
        // The loop takes at most one digit too many, which the final test then refuses:
        // "&#12345678;" stops with digits at 8, above the limit of 7.
        while (pos < text.size() && (hex ? isHexDigit (text[pos]) : isDigit (text[pos])) && digits <= maxDigits)
        {
            ++pos;
            ++digits;
        }
        return digits > 0 && digits <= maxDigits && consume (';');
    }

    std::string_view text;
    int maxDepth;
    size_t pos = 0;
};
} // namespace

bool isAcceptableUntrustedXml (std::string_view utf8Text, int maxDepth) noexcept
{
    if (utf8Text.find ('\0') != std::string_view::npos)
        return false;
    // The whole text is searched, so a comment or CDATA section that merely mentions one of these
    // is refused too.
    if (containsIgnoringCase (utf8Text, "<!DOCTYPE") || containsIgnoringCase (utf8Text, "<!ENTITY"))
        return false;

    // The vector of open elements can fail to allocate. In a noexcept function that exception
    // would end the program, so it becomes a refusal.
    try
    {
        return UntrustedXmlScanner (utf8Text, maxDepth).scan();
    }
    catch (...)
    {
        return false;
    }
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* utf8Data, size_t numBytes, int maxDepth)
{
    // JUCE takes the length as an int, so larger sizes are refused before the casts below.
    if (utf8Data == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    const auto* chars = static_cast<const char*> (utf8Data);
    const std::string_view text (chars, numBytes);

    // The encoding is checked first because the scanner works on single bytes. In valid UTF-8 no
    // byte of a multi-byte character can equal '<', '&' or a quote.
    if (! juce::CharPointer_UTF8::isValidString (chars, (int) numBytes)
        || ! isAcceptableUntrustedXml (text, maxDepth))
        return {};

    try
    {
        return juce::parseXML (juce::String::fromUTF8 (chars, (int) numBytes));
    }
    catch (...)
    {
        return {};
    }
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, int maxDepth)
{
    const auto* utf8 = text.toRawUTF8();
    return parseUntrustedXml (utf8, std::strlen (utf8), maxDepth);
}

std::unique_ptr<juce::XmlElement> parseUntrustedBinaryXml (const void* data, size_t numBytes, int maxDepth)
{
    constexpr std::uint32_t magicXmlNumber = 0x21324356;

    // The header takes 8 bytes and at least one byte of text must follow. This must precede the
    // reads of the two header fields and keeps numBytes - 8 from wrapping around.
    if (data == nullptr || numBytes <= 8 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != magicXmlNumber)
        return {};

    // The length comes from the data and is held against what is really there: a container of 20
    // bytes may declare at most 12. Bytes beyond the declared length are ignored.
    const auto declaredLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declaredLength == 0 || declaredLength > numBytes - 8)
        return {};

    // The writer ends the text with a zero byte; a text cut short by an earlier one is refused.
    size_t length = declaredLength;
    // Drops every zero at the end, not just one. A text of zeros alone shrinks to length 0, which
    // parseUntrustedXml turns into null.
    while (length > 0 && bytes[8 + length - 1] == '\0')
        --length;

    return parseUntrustedXml (bytes + 8, length, maxDepth);
}

} // namespace vorn
