#include "ui/TypedValueEntry.h"

#include "engine/state/StateNumber.h"

void setTypedValueReader (juce::Slider& slider, std::function<std::optional<double> (const juce::String&)> parse)
{
    // The slider changes nothing when it gets its own value back, and then shows it again.
    slider.valueFromTextFunction = [&slider, parse = std::move (parse)] (const juce::String& text)
    { return parse (text).value_or (slider.getValue()); };
}

std::optional<double> leadingNumberOf (const juce::String& text)
{
    double value = 0.0;
    if (! vorn::parseLeadingDecimalNumber (text, value))
        return std::nullopt;
    return value;
}
