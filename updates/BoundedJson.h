#pragma once

#include <JuceHeader.h>

#include <cstdint>

namespace vorn::updates
{

/** Guards the JSON parser: false when the text's UTF-8 size exceeds maxBytes, when brackets outside
    strings nest deeper than 16 levels or close below zero, or when a bracket or string is left open.
    It does not validate JSON; an empty text is bounded. */
bool isBoundedJson (const juce::String& text, std::uint64_t maxBytes);

} // namespace vorn::updates
