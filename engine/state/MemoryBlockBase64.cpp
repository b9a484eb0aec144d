/*
 * Checks and decodes JUCE's memory block text: a decimal byte count, a full stop, then six bits
 * per character. Both checks share readCount and the alphabet test; one demands a known size, the
 * other accepts any size up to a limit. Decoding runs the exact-size check first, so its loop can
 * rely on the length and on every character having a value.
 */
#include "engine/state/MemoryBlockBase64.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn
{

namespace
{
constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// Six-bit value of each character, -1 outside the alphabet.
constexpr std::array<signed char, 256> decodingTable = [] {
    std::array<signed char, 256> table {};
    for (auto& entry : table)
        entry = -1;
    // The unsigned cast matters where char is signed: a byte above 127 would otherwise give a
    // negative index.
    for (size_t i = 0; i < alphabet.size(); ++i)
        table[(unsigned char) alphabet[i]] = (signed char) i;
    return table;
}();

// Rounds up to whole characters: 1 byte needs 2, 3 bytes need 4, and 0 bytes need none.
size_t encodedCharacters (size_t numBytes) noexcept { return (numBytes * 8 + 5) / 6; }

size_t decimalDigits (size_t value) noexcept
{
    // Starting at 1 gives zero its one digit, matching the "0." of an empty block.
    size_t digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

bool allInAlphabet (std::string_view encoded) noexcept
{
    for (char c : encoded)
        if (decodingTable[(unsigned char) c] < 0)
            return false;
    return true;
}

// The count before the full stop: digits only, no leading zero (JUCE writes "0." for an empty block).
bool readCount (std::string_view text, size_t maxBytes, size_t& count, size_t& prefixLength) noexcept
{
    // The full stop is also the alphabet's character for 0, so only the first one ends the count;
    // later ones are data.
    const auto dot = text.find ('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 19)
        return false;
    if (dot > 1 && text[0] == '0')
        return false;

    size_t value = 0;
    for (size_t i = 0; i < dot; ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (size_t) (c - '0');
        // Testing after every digit stops a long number as soon as it passes the limit.
        if (value > maxBytes)
            return false;
    }

    count = value;
    prefixLength = dot + 1;
    return true;
}
} // namespace

size_t memoryBlockBase64Length (size_t numBytes) noexcept
{
    return decimalDigits (numBytes) + 1 + encodedCharacters (numBytes);
}

bool isMemoryBlockBase64 (std::string_view text, size_t expectedBytes) noexcept
{
    // The length first: it is the cheapest check and bounds everything after it.
    if (text.size() != memoryBlockBase64Length (expectedBytes))
        return false;

    size_t count = 0, prefixLength = 0;
    return readCount (text, expectedBytes, count, prefixLength) && count == expectedBytes
        && allInAlphabet (text.substr (prefixLength));
}

bool isMemoryBlockBase64OfAnySize (std::string_view text, size_t maxBytes) noexcept
{
    size_t count = 0, prefixLength = 0;
    // readCount must succeed first: it sets prefixLength, which then lies within the text, so the
    // subtraction cannot wrap.
    return readCount (text, maxBytes, count, prefixLength)
        && text.size() - prefixLength == encodedCharacters (count)
        && allInAlphabet (text.substr (prefixLength));
}

bool decodeMemoryBlockBase64 (const juce::String& text, size_t expectedBytes, juce::MemoryBlock& out) noexcept
{
    // The function is noexcept, so a failed allocation has to become false here.
    try
    {
        const auto* utf8 = text.toRawUTF8();
        const std::string_view view (utf8, std::strlen (utf8));
        if (! isMemoryBlockBase64 (view, expectedBytes))
            return false;

        juce::MemoryBlock decoded (expectedBytes, true);
        auto* bytes = static_cast<unsigned char*> (decoded.getData());

        // Bits are packed from the lowest bit of byte 0 upwards, six per character; the bits of the
        // last character beyond the final byte carry nothing.
        std::uint32_t bits = 0;
        int bitCount = 0;
        size_t written = 0;
        for (char c : view.substr (view.find ('.') + 1))
        {
            // For "1.BA", B is 2 and A is 1: 2 | (1 << 6) is 66, the single byte, and the 4 bits
            // left over are dropped.
            bits |= (std::uint32_t) decodingTable[(unsigned char) c] << bitCount;
            bitCount += 6;
            if (bitCount >= 8)
            {
                if (written < expectedBytes)
                    bytes[written++] = (unsigned char) (bits & 0xffu);
                bits >>= 8;
                bitCount -= 8;
            }
        }

        out.swapWith (decoded);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace vorn
