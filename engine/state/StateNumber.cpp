#include "engine/state/StateNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorn
{

namespace
{
bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The number that starts the text after white space, with an optional sign: a pointer just past it,
// with its value in out; nullptr (out 0) when no number starts there.
const char* readLeadingNumber (std::string_view text, double& out) noexcept
{
    out = 0.0;

    const char* p = text.data();
    const char* const end = text.data() + text.size();

    while (p != end && isSpace (*p))
        ++p;

    // std::from_chars takes a minus sign but not a plus sign; a plus must be followed by the number.
    if (p != end && *p == '+')
    {
        ++p;
        if (p == end || *p == '-' || *p == '+')
            return nullptr;
    }

    double value = 0.0;
    // chars_format::general has no hexadecimal form: "0x1p3" stops after the "0".
    const auto result = std::from_chars (p, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr == p)
        return nullptr;

    out = value;
    return result.ptr;
}
} // namespace

bool parseDecimalNumber (std::string_view text, double& out) noexcept
{
    const char* const stop = readLeadingNumber (text, out);
    return stop != nullptr && stop == text.data() + text.size() && std::isfinite (out);
}

bool parseLeadingDecimalNumber (std::string_view text, double& out) noexcept
{
    return readLeadingNumber (text, out) != nullptr && std::isfinite (out);
}

bool parseDecimalNumber (const juce::String& text, double& out)
{
    const std::string utf8 = text.toStdString();
    return parseDecimalNumber (std::string_view (utf8), out);
}

bool parseLeadingDecimalNumber (const juce::String& text, double& out)
{
    const std::string utf8 = text.toStdString();
    return parseLeadingDecimalNumber (std::string_view (utf8), out);
}

bool parseStateNumber (const juce::ValueTree& tree, const juce::Identifier& property, double& out)
{
    const auto* value = tree.getPropertyPointer (property);
    if (value == nullptr)
        return false;

    return parseDecimalNumber (value->toString(), out);
}

} // namespace vorn
