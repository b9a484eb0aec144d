/*
 * Tests the text form JUCE gives a memory block: the byte count in decimal, a full stop, then six
 * bits per character without padding. The checks compare the count with the text's real length
 * before anything is decoded, because a decoder that believed the count would allocate whatever it
 * claims. The last test follows the same rule into XML, where attributes with the base64: prefix
 * carry such text.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/state/MemoryBlockBase64.h"
#include "engine/state/SafeXml.h"

#include <string>

namespace
{
juce::MemoryBlock randomBlock (size_t size, juce::Random& random)
{
    juce::MemoryBlock block (size);
    random.fillBitsRandomly (block.getData(), size);
    return block;
}

TEST (MemoryBlockBase64Test, ReadsExactlyWhatJuceWrites)
{
    // 65536 bytes are 524288 bits, which need 87382 characters; with the six of "65536." that
    // makes 87388. Likewise 128 bytes need 171, plus four for "128.".
    EXPECT_EQ (vorn::memoryBlockBase64Length (65536), 87388u);
    EXPECT_EQ (vorn::memoryBlockBase64Length (128), 175u);

    // The fixed seed repeats the same blocks on every run.
    juce::Random random (11);
    // Sizes 0 to 5 cover each remainder modulo 3, and so each way the last character can be partly
    // filled. Size 0 is written as "0.".
    for (size_t size : { 0u, 1u, 2u, 3u, 4u, 5u, 127u, 128u, 65536u })
    {
        SCOPED_TRACE (size);
        const auto block = randomBlock (size, random);
        const auto text = block.toBase64Encoding();
        EXPECT_EQ ((size_t) text.length(), vorn::memoryBlockBase64Length (size));
        EXPECT_TRUE (vorn::isMemoryBlockBase64 (text.toStdString(), size));
        EXPECT_TRUE (vorn::isMemoryBlockBase64OfAnySize (text.toStdString(), 1 << 20));

        juce::MemoryBlock decoded;
        ASSERT_TRUE (vorn::decodeMemoryBlockBase64 (text, size, decoded));
        EXPECT_EQ (decoded, block);

        // JUCE's own decoder agrees.
        juce::MemoryBlock juceDecoded;
        ASSERT_TRUE (juceDecoded.fromBase64Encoding (text));
        EXPECT_EQ (juceDecoded, decoded);
    }
}

TEST (MemoryBlockBase64Test, RefusesEveryOtherTextBeforeDecoding)
{
    juce::Random random (3);
    const auto good = randomBlock (128, random).toBase64Encoding();
    // Drops "128.", leaving the 171 data characters.
    const auto body = good.substring (4);

    // Where a prefix is longer, as in "0128.", one data character is dropped so that the total
    // stays 175 and only the form of the count is wrong. 18446744073709551617 is 2^64 + 1 and
    // would wrap to 1. The slash and equals sign belong to ordinary base64 but not to JUCE's
    // alphabet. The accented letter replaces two characters because it takes two bytes in UTF-8.
    const juce::String refused[] = {
        "", ".", "128", "128" + body,                    // no count or no full stop
        "-1." + body, "+128." + body, "0128." + body.dropLastCharacters (1), " 128." + body.dropLastCharacters (1),
        "2000000000." + body, "18446744073709551617." + body, "129." + body, "127." + body,
        good.dropLastCharacters (1), good + "A",          // one character short or long
        "128." + body.replaceSection (10, 1, "/"), "128." + body.replaceSection (10, 1, "="),
        "128." + body.replaceSection (10, 1, " "), "128." + body.replaceSection (10, 1, "\n"),
        "128." + body.replaceSection (10, 2, juce::String::charToString (0xe9)),
    };

    for (const auto& text : refused)
    {
        SCOPED_TRACE (text.substring (0, 24).toStdString());
        EXPECT_FALSE (vorn::isMemoryBlockBase64 (text.toStdString(), 128));
        // Known content would reveal a block that was cleared or resized before the refusal.
        juce::MemoryBlock out ("keep", 4);
        EXPECT_FALSE (vorn::decodeMemoryBlockBase64 (text, 128, out));
        EXPECT_EQ (out, juce::MemoryBlock ("keep", 4)) << "a refusal leaves the block untouched";
    }

    // The size-agnostic form needs a count that matches its own length.
    EXPECT_TRUE (vorn::isMemoryBlockBase64OfAnySize ("0.", 10));
    // Three bytes are 24 bits, exactly four characters, so the fifth in the next line breaks the
    // match.
    EXPECT_TRUE (vorn::isMemoryBlockBase64OfAnySize ("3.AAAA", 10));
    EXPECT_FALSE (vorn::isMemoryBlockBase64OfAnySize ("3.AAAAA", 10));
    EXPECT_FALSE (vorn::isMemoryBlockBase64OfAnySize ("2000000000.AAAA", 1u << 30));
    EXPECT_FALSE (vorn::isMemoryBlockBase64OfAnySize ("-1.AAAA", 10));
    // Twelve bytes do need sixteen characters, so count and length agree and only the maximum of
    // 10 refuses it.
    EXPECT_FALSE (vorn::isMemoryBlockBase64OfAnySize ("12.AAAAAAAAAAAAAAAA", 10)); // beyond the maximum
}

TEST (MemoryBlockBase64Test, UntrustedXmlRefusesBinaryAttributesThatLieAboutTheirSize)
{
    // juce::ValueTree::fromXml decodes "base64:" attributes and allocates the size the text claims.
    const std::pair<const char*, bool> cases[] = {
        { "<a base64:x=\"3.AAAA\"/>", true },
        { "<a><b base64:x='0.'/></a>", true },
        { "<a base64:x=\"2000000000.AAAA\"/>", false },
        { "<a base64:x=\"-1.AAAA\"/>", false },
        { "<a base64:x=\"3.AA&amp;A\"/>", false },
        { "<a base64:x=\"nodot\"/>", false },
        { "<a><b base64:x=\"4294967296.\"/></a>", false },
        { "<a base64x=\"2000000000.AAAA\"/>", true },     // not a binary attribute: an ordinary text
        { "<a Base64:x=\"2000000000.AAAA\"/>", true },    // JUCE's prefix test is case-sensitive
    };
    // 4294967296 is 2^32: cut to 32 bits it becomes 0, which would match the empty data after the
    // full stop. The check and the parser must agree on each text, and whatever is accepted must
    // also survive the conversion to a value tree.
    for (const auto& [text, accepted] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (vorn::isAcceptableUntrustedXml (text), accepted);
        const auto xml = vorn::parseUntrustedXml (juce::String (text));
        EXPECT_EQ (xml != nullptr, accepted);
        if (xml != nullptr)
            EXPECT_TRUE (juce::ValueTree::fromXml (*xml).isValid());
    }

    // A value tree holding binary data is written in that form and read back.
    juce::ValueTree tree ("t");
    tree.setProperty ("blob", juce::var (juce::MemoryBlock ("abcdefg", 7)), nullptr);
    const auto written = tree.createXml()->toString();
    const auto read = vorn::parseUntrustedXml (written);
    ASSERT_NE (read, nullptr);
    const auto readTree = juce::ValueTree::fromXml (*read);
    // The pointer refers to data owned by the tree, so readTree has to outlive it. It is null for
    // a property that is not binary, which makes the next check proof that the text was decoded.
    const auto* data = readTree.getProperty ("blob").getBinaryData();
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (*data, juce::MemoryBlock ("abcdefg", 7));
}

} // namespace
