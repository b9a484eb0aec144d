#pragma once

#include <JuceHeader.h>

#include <optional>

namespace vorn
{

/** Reads a typed route amount in percent: the text trimmed, one trailing "%" dropped (and the end
    trimmed again); then only the characters "+-0123456789.eE", converted whole as one decimal number,
    finite and within -100..100, whatever the process locale. Returns the amount -1..1 (the percentage
    divided by 100), or nothing when the text is refused. */
std::optional<float> parseRouteAmountText (const juce::String& text);

inline constexpr const char* routeAmountRangeMessage = "Enter a number from -100 to 100%.";
inline constexpr const char* routeAmountStaleMessage = "Connection changed. Close and select it again.";

} // namespace vorn
