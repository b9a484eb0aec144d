#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** Parses a manifest or state file with JUCE's parser, covering its weak spots: the text must pass
    isBoundedJson (no size limit here) and may hold no single-quoted string (which could hide deep
    nesting from that bracket scan) and no integer of more than 18 digits (which would overflow
    inside the parser); "\uXXXX" surrogate pairs are joined into the one character they stand for,
    and a lone surrogate makes the text invalid. Returns a void var for text that does not parse or
    is refused; otherwise the root object or array. */
juce::var parseUpdateJson (const juce::String& text);

} // namespace vorn::updates
