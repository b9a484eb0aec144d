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

/** A mode or type code truncated toward zero, for values read without limits: anything outside
    -1000..1000 and every non-number gives 0, so the conversion cannot overflow. */
constexpr int truncatedCode (float value) noexcept
{
    return value > -1000.0f && value < 1000.0f ? (int) value : 0;
}

} // namespace vorn
