#pragma once

#include <JuceHeader.h>

#include <optional>

/** The value text of a parameter (index 0-342) for a value in the parameter's own unit, with its unit. */
juce::String formatParameterValue (int parameterIndex, double value);

/** The unit of a parameter's value text, in which a bare typed number is read too. */
enum class ParameterUnit
{
    none,         // a plain number
    percent,      // shown as x * 100 "%"
    hertz,
    seconds,      // times; shown in milliseconds below one second
    milliseconds, // the reverb pre-delay
    decibels,
    semitones,
    cents,
    multiple      // "x"
};

ParameterUnit parameterUnitOf (int parameterIndex) noexcept;

/** The value typed into a knob's text box, in the parameter's unit (before the slider clamps it), as
    ParameterEntry reads it. Nothing when the entry is refused: a text that does not start with a finite
    number, or a unit that does not fit the parameter. */
std::optional<double> parseParameterText (int parameterIndex, const juce::String& text);

/** The 36 parameters shown as percentages below index 288. */
bool isPercentParameter (int parameterIndex) noexcept;

/** The twelve route depth parameters. */
bool isRouteDepthParameter (int parameterIndex) noexcept;

/** The envelope, glide and smoothing times, shown in milliseconds below one second. */
bool isTimeParameter (int parameterIndex) noexcept;

/** The help text of a parameter; empty for parameters without help. */
juce::String getParameterHelpText (int parameterIndex);
