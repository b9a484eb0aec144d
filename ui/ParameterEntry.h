#pragma once

#include <JuceHeader.h>

#include "ui/ParameterText.h"

#include <optional>

/** Reads what the user types into a parameter's value box. The text is a number, read in any locale
    with a decimal point or a decimal comma, and an optional unit. A bare number is in the unit the box
    shows (seconds for times, percent for percentages); a unit the user types is honoured where it fits
    the parameter: Hz, kHz and a "k" suffix for frequencies, ms and s for times, % for percentages and
    dB for the levels among them, dB for decibel values, st and ct for tunings, x for hard sync. Units
    are matched ignoring case. A unit that does not fit is refused with a message naming the units the
    box takes; a text without a number is refused without one. The slider clamps what is read. */
class ParameterEntry
{
public:
    struct Result
    {
        std::optional<double> value; // in the parameter's own unit; nothing when refused
        juce::String refusal;        // the status to show when a unit was refused; else empty
    };

    explicit ParameterEntry (int parameterIndex) noexcept;

    Result read (const juce::String& text) const;

    /** The units the box takes, as the refusal names them ("Hz or kHz (as in 2k)", "s or ms"). */
    juce::String unitsTaken() const;

private:
    ParameterUnit unit;
    bool level; // a percentage that is a level: dB is read as 10^(dB / 20)
};
