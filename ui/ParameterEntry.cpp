#include "ui/ParameterEntry.h"

#include "engine/parameters/ParameterPredicates.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
// The percentages that set a level (a gain the sound is multiplied by): the envelopes' sustain
// levels, the oscillators' levels, the sub sine and the noise.
bool isLevelParameter (int index) noexcept
{
    return index == 24 || index == 28 || index == 87 || index == 20 || index == 21
           || vorn::oscillatorFieldIndex (index) == 7;
}

bool isAsciiSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isNumberCharacter (char c) noexcept
{
    return (c >= '0' && c <= '9') || c == '.' || c == ',';
}

struct TypedNumber
{
    double value = 0.0;
    juce::String unit; // what follows the number, trimmed, in lower case
};

// The finite number that starts the text (after white space, with an optional sign) and what follows
// it. A single comma among the number's digits, with no point, is its decimal point.
std::optional<TypedNumber> splitTypedNumber (const juce::String& text)
{
    std::string utf8 = text.toStdString();
    const size_t size = utf8.size();
    size_t start = 0;

    while (start < size && isAsciiSpace (utf8[start]))
        ++start;

    // std::from_chars takes a minus sign but not a plus sign; a plus must be followed by the number.
    if (start < size && utf8[start] == '+')
    {
        ++start;
        if (start == size || utf8[start] == '-' || utf8[start] == '+')
            return std::nullopt;
    }

    size_t digits = start < size && utf8[start] == '-' ? start + 1 : start;
    size_t end = digits;
    int commas = 0, points = 0;
    size_t comma = 0;
    for (; end < size && isNumberCharacter (utf8[end]); ++end)
    {
        if (utf8[end] == ',')
        {
            ++commas;
            comma = end;
        }
        points += utf8[end] == '.' ? 1 : 0;
    }
    if (commas == 1 && points == 0)
        utf8[comma] = '.';

    double value = 0.0;
    const char* const first = utf8.data() + start;
    // chars_format::general has no hexadecimal form: "0x1p3" stops after the "0".
    const auto result = std::from_chars (first, utf8.data() + size, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr == first || ! std::isfinite (value))
        return std::nullopt;

    TypedNumber number;
    number.value = value;
    number.unit = juce::String::fromUTF8 (result.ptr, (int) (utf8.data() + size - result.ptr)).trim().toLowerCase();
    return number;
}

// The value of number in the parameter's unit, when its unit fits.
std::optional<double> valueInUnit (ParameterUnit unit, bool level, const TypedNumber& number)
{
    const double v = number.value;
    const auto& u = number.unit;
    const bool bare = u.isEmpty();

    switch (unit)
    {
        case ParameterUnit::percent:
            if (bare || u == "%")
                return v / 100.0;
            if (level && u == "db")
                return std::pow (10.0, v / 20.0);
            break;
        case ParameterUnit::hertz:
            if (bare || u == "hz")
                return v;
            if (u == "khz" || u == "k")
                return v * 1000.0;
            break;
        case ParameterUnit::seconds:
            if (bare || u == "s")
                return v;
            if (u == "ms")
                return v / 1000.0;
            break;
        case ParameterUnit::milliseconds:
            if (bare || u == "ms")
                return v;
            if (u == "s")
                return v * 1000.0;
            break;
        case ParameterUnit::decibels:
            if (bare || u == "db")
                return v;
            break;
        case ParameterUnit::semitones:
            if (bare || u == "st")
                return v;
            if (u == "ct")
                return v / 100.0;
            break;
        case ParameterUnit::cents:
            if (bare || u == "ct")
                return v;
            if (u == "st")
                return v * 100.0;
            break;
        case ParameterUnit::multiple:
            if (bare || u == "x")
                return v;
            break;
        case ParameterUnit::none:
            if (bare)
                return v;
            break;
    }

    return std::nullopt;
}
} // namespace

ParameterEntry::ParameterEntry (int parameterIndex) noexcept
    : unit (parameterUnitOf (parameterIndex)),
      level (unit == ParameterUnit::percent && isLevelParameter (parameterIndex))
{
}

ParameterEntry::Result ParameterEntry::read (const juce::String& text) const
{
    const auto number = splitTypedNumber (text);
    if (! number.has_value())
        return {};

    Result result;
    result.value = valueInUnit (unit, level, *number);
    // A conversion can overflow ("1e307 kHz", "1000 dB"): no sensible entry either.
    if (result.value.has_value() && ! std::isfinite (*result.value))
        result.value.reset();
    if (! result.value.has_value())
        result.refusal = "This box takes " + unitsTaken() + ". The value was not changed.";
    return result;
}

juce::String ParameterEntry::unitsTaken() const
{
    switch (unit)
    {
        case ParameterUnit::percent:      return level ? "% or dB" : "%";
        case ParameterUnit::hertz:        return "Hz or kHz (as in 2k)";
        case ParameterUnit::seconds:
        case ParameterUnit::milliseconds: return "s or ms";
        case ParameterUnit::decibels:     return "dB";
        case ParameterUnit::semitones:    return "st or ct";
        case ParameterUnit::cents:        return "ct or st";
        case ParameterUnit::multiple:     return "x";
        case ParameterUnit::none:         break;
    }
    return "a plain number without a unit";
}
