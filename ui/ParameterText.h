#pragma once

#include <JuceHeader.h>

#include <optional>

/** The value text of a parameter (index 0-342) for a value in the parameter's own unit, with its unit. */
juce::String formatParameterValue (int parameterIndex, double value);

/** The value typed into a knob's text box, in the parameter's unit (before the slider clamps it):
    the text's leading number, percentages divided by 100 and times given in "ms" by 1000. Nothing
    when the text does not start with a finite number (after white space): the entry is refused. */
std::optional<double> parseParameterText (int parameterIndex, const juce::String& text);

/** The 36 parameters shown as percentages below index 288. */
bool isPercentParameter (int parameterIndex) noexcept;

/** The twelve route depth parameters. */
bool isRouteDepthParameter (int parameterIndex) noexcept;

/** The envelope, glide and smoothing times, shown in milliseconds below one second. */
bool isTimeParameter (int parameterIndex) noexcept;

/** The help text of a parameter; empty for parameters without help. */
juce::String getParameterHelpText (int parameterIndex);
