/*
 * Guards the entry points through which outside XML reaches JUCE's parser. A text check runs first
 * and refuses whatever is malformed, too deeply nested or declares a document type; only text that
 * passes is parsed, and a null result means refusal. The binary form adds a header whose marker
 * and length are verified before its text takes the same path. The tests cover both directions:
 * what JUCE writes must come back equivalent, and everything on the refusal lists must give null.
 */
#include "engine/state/SafeXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The root counts as a level, so nested (3) is three opening tags followed by three closing ones.
std::string nested (int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<e>";
    for (int i = 0; i < depth; ++i)
        xml += "</e>";
    return xml;
}

std::string repeated (const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST (SafeXmlTest, AcceptsWhatTheProgramWrites)
{
    juce::ValueTree tree ("Tindrel");
    tree.setProperty ("userPresetName", "Quotes \" and <angles> & 'apostrophes'\nnew line \xc3\xa9", nullptr);
    // Resembles a counted base64 text with the wrong length, but the attribute lacks the base64:
    // prefix and so passes as ordinary text.
    tree.setProperty ("lfo", "128.abc", nullptr);
    juce::ValueTree child ("Breakpoints");
    child.setProperty ("enabled", 1, nullptr);
    child.appendChild (juce::ValueTree ("Point").setProperty ("x", 0.5, nullptr), nullptr);
    tree.appendChild (child, nullptr);

    const auto xml = tree.createXml();
    ASSERT_NE (xml, nullptr);

    // The layouts differ in line breaks and in whether the XML declaration is present; the parsed
    // result must be the same for each. Passing false to isEquivalentTo makes the order of
    // attributes count too.
    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine(),
                                juce::XmlElement::TextFormat().withoutHeader() })
    {
        const auto parsed = vorn::parseUntrustedXml (xml->toString (format));
        ASSERT_NE (parsed, nullptr);
        EXPECT_TRUE (parsed->isEquivalentTo (xml.get(), false));
    }

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    const auto fromBlob = vorn::parseUntrustedBinaryXml (blob.getData(), blob.getSize());
    ASSERT_NE (fromBlob, nullptr);
    EXPECT_TRUE (fromBlob->isEquivalentTo (xml.get(), false));
}

TEST (SafeXmlTest, AcceptsCommentsInstructionsCdataAndReferences)
{
    const char* accepted[] = {
        "<a/>",
        "  <a></a>  ",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment -->\n<a x='1' y = \"2\"><b/>text &amp; &lt;&gt;&quot;&apos; &#233;&#x41;<![CDATA[ <raw> & ]]><?pi data?></a><!-- after -->",
        "<a.b_c-d:e attr.name=\"v > w\"/>",
    };
    // These cover legal but less common syntax, such as a bare ">" inside an attribute value.
    for (const char* text : accepted)
        EXPECT_NE (vorn::parseUntrustedXml (juce::String::fromUTF8 (text)), nullptr) << text;
}

TEST (SafeXmlTest, NestingUpToTheLimit)
{
    // The limit is inclusive: exactly the maximum passes and one more fails. The optional second
    // argument replaces it, here with 3.
    EXPECT_NE (vorn::parseUntrustedXml (juce::String (nested (vorn::maxUntrustedXmlDepth))), nullptr);
    EXPECT_EQ (vorn::parseUntrustedXml (juce::String (nested (vorn::maxUntrustedXmlDepth + 1))), nullptr);
    EXPECT_NE (vorn::parseUntrustedXml (juce::String (nested (3)), 3), nullptr);
    EXPECT_EQ (vorn::parseUntrustedXml (juce::String (nested (4)), 3), nullptr);

    // Deep enough to overflow a recursive parser's stack; refused before any parsing.
    const auto deep = nested (1000000);
    // At seven bytes a level this is about 7 MB of text, so the depth check itself must not
    // recurse once per level.
    EXPECT_EQ (vorn::parseUntrustedXml (deep.data(), deep.size()), nullptr);
}

TEST (SafeXmlTest, RefusesHostileAndMalformedText)
{
    // Here &lol2; expands to four times "lol", or twelve characters; each further level of such
    // entities would multiply the size again.
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]><lolz>&lol2;</lolz>";

    // The check is stricter than XML itself: a document type, a byte order mark and an entity
    // declaration quoted in a comment are legal there but refused here. The two cases repeated
    // 5000 times depend on the check and the parser counting depth alike. If the "/>" inside the
    // comment were taken for a close, the check would see no nesting where a parser skipping the
    // comment goes 5000 levels deep.
    const std::vector<std::pair<const char*, std::string>> refused = {
        { "entity expansion", laughs },
        { "doctype alone", "<!DOCTYPE a><a/>" },
        { "doctype in lower case", "<!doctype a><a/>" },
        { "entity declaration in a comment", "<!-- <!ENTITY x \"y\"> --><a/>" },
        { "external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>" },
        { "unknown entity", "<a>&x;</a>" },
        { "entity without semicolon", "<a>&amp</a>" },
        { "overlong character reference", "<a>&#123456789;</a>" },
        { "empty", "" },
        { "only space", "   " },
        { "text only", "hello" },
        { "text before the root", "x<a/>" },
        { "text after the root", "<a/>x" },
        { "two roots", "<a/><b/>" },
        { "unclosed root", "<a><b></b>" },
        { "mismatched tags", "<a><b></a></b>" },
        { "stray close tag", "</a><a/>" },
        { "space after the angle", "< a/>" },
        { "attribute without quotes", "<a x=1/>" },
        { "attribute without value", "<a x/>" },
        { "unterminated attribute", "<a x=\"1/>" },
        { "angle inside an attribute", "<a x=\"<\"/>" },
        { "attributes run together", "<a x=\"1\"y=\"2\"/>" },
        { "unterminated comment", "<a/><!-- " },
        { "unterminated CDATA", "<a><![CDATA[ x </a>" },
        { "CDATA outside the root", "<![CDATA[x]]><a/>" },
        { "other markup declaration", "<!ELEMENT a ANY><a/>" },
        { "quote that the parser would treat as content", "<a \"" + repeated ("<b>", 5000) },
        { "close marker hidden in a tag comment", repeated ("<a <!-- /> -->>", 5000) },
        { "byte order mark", "\xef\xbb\xbf<a/>" },
    };

    for (const auto& [name, text] : refused)
    {
        // The check is asserted by itself because a null from the parser alone could also mean
        // that JUCE had been given the text and failed on it.
        EXPECT_FALSE (vorn::isAcceptableUntrustedXml (text)) << name;
        EXPECT_EQ (vorn::parseUntrustedXml (text.data(), text.size()), nullptr) << name;
    }
}

TEST (SafeXmlTest, RefusesBadBytes)
{
    // The explicit length of 8 keeps the zero byte and what follows; without it the string would
    // end after "<a>".
    const std::string withNul ("<a>\0</a>", 8);
    EXPECT_EQ (vorn::parseUntrustedXml (withNul.data(), withNul.size()), nullptr);

    // 0xC3 starts a two-byte UTF-8 sequence, but 0x28 is "(" and not a continuation byte.
    const std::string invalidUtf8 = "<a x=\"\xc3\x28\"/>";
    EXPECT_EQ (vorn::parseUntrustedXml (invalidUtf8.data(), invalidUtf8.size()), nullptr);

    // The cast selects the pointer overload. The claimed size of 10 must not lead to a read
    // through null.
    EXPECT_EQ (vorn::parseUntrustedXml (static_cast<const void*> (nullptr), 10), nullptr);
}

TEST (SafeXmlTest, BinaryContainerIsCheckedBeforeTheText)
{
    // Builds the container by hand: a marker word, a length word, the text and a closing zero
    // byte. The length is a separate argument so that the header can disagree with the data.
    const auto blobOf = [] (const std::string& text, int declaredLength)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (declaredLength);
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    const std::string text = "<Tindrel a=\"1\"/>";
    // The declared length leaves out the closing zero byte.
    const auto good = blobOf (text, (int) text.size());
    EXPECT_NE (vorn::parseUntrustedBinaryXml (good.getData(), good.getSize()), nullptr);

    const auto longer = blobOf (text, (int) text.size() + 1000);
    EXPECT_EQ (vorn::parseUntrustedBinaryXml (longer.getData(), longer.getSize()), nullptr) << "length beyond the data";

    // Five bytes leave only "<Tind", so the header is consistent with the data and the text check
    // has to refuse it.
    const auto shorter = blobOf (text, 5);
    EXPECT_EQ (vorn::parseUntrustedBinaryXml (shorter.getData(), shorter.getSize()), nullptr) << "text cut short";

    // Taken as unsigned, -1 would be a huge length.
    const auto negative = blobOf (text, -1);
    EXPECT_EQ (vorn::parseUntrustedBinaryXml (negative.getData(), negative.getSize()), nullptr);

    // Works on a copy because good is needed again below; a single flipped bit is enough to spoil
    // the marker.
    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    EXPECT_EQ (vorn::parseUntrustedBinaryXml (wrongMagic.getData(), wrongMagic.getSize()), nullptr);

    // Eight bytes are just the two header words, with no text behind them.
    EXPECT_EQ (vorn::parseUntrustedBinaryXml (good.getData(), 8), nullptr);

    // Here the header is correct, so the refusal shows that text from a container gets the same
    // check as plain text.
    const std::string hostile = "<!DOCTYPE a [<!ENTITY x \"y\">]><Tindrel>&x;</Tindrel>";
    const auto hostileBlob = blobOf (hostile, (int) hostile.size());
    EXPECT_EQ (vorn::parseUntrustedBinaryXml (hostileBlob.getData(), hostileBlob.getSize()), nullptr);
}

} // namespace
