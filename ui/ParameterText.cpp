/*
 * Turns a parameter's value into display text and names the unit of that text, both by testing the
 * index against the same groups. Indices from 288 up are settled first and never reach the lower
 * rules. Below that, the explicit index lists come before most of the oscillator field rules, and
 * what is left is a plain number. Typed text goes the other way, through ParameterEntry.
 */
#include "ui/ParameterText.h"

#include "ui/ParameterEntry.h"

#include "engine/parameters/ParameterPredicates.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
bool isOneOf (int index, std::initializer_list<int> list) noexcept
{
    return std::find (list.begin(), list.end(), index) != list.end();
}

// x with n decimal places. juce::String rounds through the C++ stream, which takes an exact binary
// tie (1.125 to two places) to the even neighbour; a tie is rounded away from zero here instead.
juce::String places (double x, int n)
{
    // For 1.125 and two places, scaled is 112.5, so x becomes 113 / 100 and shows as "1.13";
    // -1.125 gives "-1.13". Dividing back must return x, which leaves out values that only rounded
    // onto .5 in the multiplication.
    const double scale = std::pow (10.0, n);
    const double scaled = x * scale;

    if (std::isfinite (scaled) && std::abs (scaled - std::trunc (scaled)) == 0.5 && scaled / scale == x)
        x = (std::trunc (scaled) + (scaled > 0.0 ? 1.0 : -1.0)) / scale;

    return juce::String (x, n);
}

// Zero places selects the stream's general format, not whole numbers: 440.0 shows as "440" and
// 42.5 as "42.5", to six significant digits.
juce::String general (double x) { return juce::String (x, 0); }
} // namespace

bool isPercentParameter (int index) noexcept
{
    return isOneOf (index, { 0, 7, 8, 15, 97, 104, 106, 113, 115, 122, 124, 131, 19, 20, 21, 24, 28,
                             33, 36, 39, 42, 53, 56, 59, 62, 65, 68, 71, 74, 49, 50, 82, 83, 84, 87, 96 });
}

// A route's depth lies two indices after its source.
bool isRouteDepthParameter (int index) noexcept
{
    return vorn::isRouteSourceParameter (index - 2);
}

bool isTimeParameter (int index) noexcept
{
    return isOneOf (index, { 22, 23, 25, 26, 27, 29, 76, 85, 86, 88, 91 });
}

juce::String formatParameterValue (int index, double x)
{
    if (index >= 288)
    {
        if (isOneOf (index, { 290, 297, 306, 310, 321, 322 }))
            return (x < 20.0 ? places (x, 2) : general (x)) + " Hz";
        if (isOneOf (index, { 292, 299, 305 }))
            return places (x, 1) + " dB";
        if (index == 318 || index == 326)
            return places (x, 3) + " s";
        if (index == 327)
            return general (x) + " ms";
        // Stored as a fraction, like the percentages below 288, but without a fixed decimal: 0.5
        // shows as "50%" here and as "50.0%" there.
        return general (x * 100.0) + "%";
    }

    if (index == 95)
        return places (x, 1) + " ct";
    if (isPercentParameter (index))
        return places (x * 100.0, 1) + "%";
    if (isTimeParameter (index))
        return x < 1.0 ? general (x * 1000.0) + " ms" : places (x, 2) + " s";
    if (index == 43)
        return places (x, 1) + " dB";

    const int field = vorn::oscillatorFieldIndex (index);

    if (field == 6)
        return places (x, 1) + " st";
    if (isOneOf (index, { 30, 44, 45 }))
        return places (x, 2) + " Hz";
    if (field == 3)
        return places (x, 2) + "x";

    return places (x, 2);
}

// A rule changed in only one of the two functions would make the unit disagree with the text
// shown. Times are in seconds even while the text reads "250 ms".
ParameterUnit parameterUnitOf (int index) noexcept
{
    // The same rules, in the same order, as formatParameterValue.
    if (index >= 288)
    {
        if (isOneOf (index, { 290, 297, 306, 310, 321, 322 }))
            return ParameterUnit::hertz;
        if (isOneOf (index, { 292, 299, 305 }))
            return ParameterUnit::decibels;
        if (index == 318 || index == 326)
            return ParameterUnit::seconds;
        if (index == 327)
            return ParameterUnit::milliseconds;
        return ParameterUnit::percent;
    }

    if (index == 95)
        return ParameterUnit::cents;
    if (isPercentParameter (index))
        return ParameterUnit::percent;
    if (isTimeParameter (index))
        return ParameterUnit::seconds;
    if (index == 43)
        return ParameterUnit::decibels;

    const int field = vorn::oscillatorFieldIndex (index);

    if (field == 6)
        return ParameterUnit::semitones;
    if (isOneOf (index, { 30, 44, 45 }))
        return ParameterUnit::hertz;
    if (field == 3)
        return ParameterUnit::multiple;
    return ParameterUnit::none;
}

// Drops the refusal message; a caller that wants to show it must use ParameterEntry::read.
std::optional<double> parseParameterText (int index, const juce::String& text)
{
    return ParameterEntry (index).read (text).value;
}
