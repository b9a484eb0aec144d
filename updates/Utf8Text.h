#pragma once

#include <JuceHeader.h>

#include <cstddef>
#include <optional>

namespace vorn::updates
{

/** True when the bytes are well-formed UTF-8 text: shortest-form sequences only, no surrogate code
    points, nothing above U+10FFFF and no NUL byte (which would cut a juce::String short). */
bool isStrictUtf8Text (const void* data, std::size_t numBytes);

/** Decodes bytes received from outside: empty when they are not strict UTF-8 text (so that no other
    encoding is ever guessed), otherwise the text with a leading UTF-8 byte-order mark dropped. */
std::optional<juce::String> decodeUtf8Text (const void* data, std::size_t numBytes);

} // namespace vorn::updates
