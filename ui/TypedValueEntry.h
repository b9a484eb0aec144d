#pragma once

#include <JuceHeader.h>

#include <functional>
#include <optional>

/** Makes a slider's text box read typed text with parse. A text that parse refuses (nothing) is no
    entry: the slider keeps its value and its box shows that value again. */
void setTypedValueReader (juce::Slider& slider, std::function<std::optional<double> (const juce::String&)> parse);

/** The finite number that starts a text (after white space), read in the C locale; whatever follows
    it (a unit, a percent sign) is ignored. Nothing when the text does not start with a number. */
std::optional<double> leadingNumberOf (const juce::String& text);
