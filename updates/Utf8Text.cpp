/*
 * Validates a byte block in one forward pass before any of it becomes a string. The decoder runs
 * the validator over the whole block first, so a single bad byte rejects everything and no partial
 * text comes out. Only then is a leading byte-order mark skipped and the rest converted.
 */
#include "updates/Utf8Text.h"

#include <cstdint>

namespace vorn::updates
{

bool isStrictUtf8Text (const void* data, std::size_t numBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t minimum = 0;

        // C0 and C1 could only start overlong forms, and F5 upwards would exceed U+10FFFF.
        if (lead >= 0xc2 && lead <= 0xdf)      { length = 2; codePoint = lead & 0x1fu; minimum = 0x80; }
        else if (lead >= 0xe0 && lead <= 0xef) { length = 3; codePoint = lead & 0x0fu; minimum = 0x800; }
        else if (lead >= 0xf0 && lead <= 0xf4) { length = 4; codePoint = lead & 0x07u; minimum = 0x10000; }
        else                                   return false;

        // i is below numBytes here, so the subtraction cannot wrap.
        if (numBytes - i < length)
            return false;

        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = bytes[i + k];

            if ((next & 0xc0u) != 0x80u)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        // E0 80 80 gives 0, below its minimum 0x800; ED A0 80 gives the surrogate 0xD800.
        if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += length;
    }

    return true;
}

std::optional<juce::String> decodeUtf8Text (const void* data, std::size_t numBytes)
{
    // Checked before the null test, so a null pointer with no bytes decodes as empty text.
    if (numBytes == 0)
        return juce::String();

    if (data == nullptr || ! isStrictUtf8Text (data, numBytes))
        return std::nullopt;

    const auto* text = static_cast<const char*> (data);

    if (numBytes >= 3 && static_cast<std::uint8_t> (text[0]) == 0xef
                      && static_cast<std::uint8_t> (text[1]) == 0xbb
                      && static_cast<std::uint8_t> (text[2]) == 0xbf)
    {
        text += 3;
        numBytes -= 3;
    }

    return juce::String::fromUTF8 (text, static_cast<int> (numBytes));
}

} // namespace vorn::updates
