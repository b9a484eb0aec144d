#pragma once

#include <JuceHeader.h>

#include <cstddef>
#include <string_view>

namespace vorn
{

/** JUCE's own base64 form of a juce::MemoryBlock (MemoryBlock::toBase64Encoding): the decimal byte
    count, a full stop, then the bytes six bits at a time in the alphabet
    ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+".

    JUCE's decoder trusts the count: it allocates whatever the text claims ("2000000000." or "-1."
    ask for gigabytes or throw std::bad_alloc) before it looks at the rest. These checks run first,
    so that a decoder only ever sees text whose size it can trust. */

/** Characters of the encoded form of numBytes bytes, the count and the full stop included. */
size_t memoryBlockBase64Length (size_t numBytes) noexcept;

/** True when text is exactly the form that toBase64Encoding writes for expectedBytes bytes: the
    count written in plain digits, a full stop, the exact number of characters, all of them from the
    alphabet. */
bool isMemoryBlockBase64 (std::string_view text, size_t expectedBytes) noexcept;

/** True when text is that form for some byte count (a count of digits only, no sign, no leading
    zero, at most maxBytes, and exactly as many characters as that count needs). */
bool isMemoryBlockBase64OfAnySize (std::string_view text, size_t maxBytes) noexcept;

/** Decodes text that isMemoryBlockBase64 accepts for expectedBytes into out (resized to exactly
    that many bytes). False, with out untouched, for any other text. Never throws. */
bool decodeMemoryBlockBase64 (const juce::String& text, size_t expectedBytes, juce::MemoryBlock& out) noexcept;

} // namespace vorn
