#pragma once

#include <JuceHeader.h>

#include <string_view>

namespace vorn
{

/** Parses a whole text as one finite decimal number, independently of the process locale.
    Accepted: leading white space, an optional sign, digits with an optional point and an optional
    exponent. Refused: an empty text, anything after the number (trailing space included),
    hexadecimal forms, infinity and not-a-number, and values out of the double range.
    out receives the parsed value whenever a number was read (0 when none was), also on refusal. */
bool parseDecimalNumber (std::string_view text, double& out) noexcept;
bool parseDecimalNumber (const juce::String& text, double& out);

/** Reads the finite decimal number that starts a text, as parseDecimalNumber does, ignoring
    whatever follows it (a unit, say). False when no number starts the text (after white space) or
    it is not finite; out as in parseDecimalNumber. */
bool parseLeadingDecimalNumber (std::string_view text, double& out) noexcept;
bool parseLeadingDecimalNumber (const juce::String& text, double& out);

/** Reads a numeric property strictly: false when the property is missing, else the result of
    parseDecimalNumber on the property's text. Shared by the state reader and the contour reader. */
bool parseStateNumber (const juce::ValueTree& tree, const juce::Identifier& property, double& out);

} // namespace vorn
