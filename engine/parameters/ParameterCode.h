#pragma once

namespace vorn
{

/** The code a stepped or coded parameter value stands for: truncated toward zero and limited to
    minimum..maximum. The value is compared before it is converted, so that huge or non-finite values
    cannot overflow the conversion; NaN gives the minimum. */
constexpr int parameterCode (float value, int minimum, int maximum) noexcept
{
    if (! (value > (float) minimum - 1.0f))
        return minimum;
    if (value >= (float) maximum)
        return maximum;
    const int code = (int) value;
    return code < minimum ? minimum : code;
}

} // namespace vorn
