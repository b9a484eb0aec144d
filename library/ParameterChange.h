#pragma once

#include <cmath>
#include <cstddef>

namespace vorn::browser
{

/** Edit detection compares exactly: any difference counts, and a NaN on either side is a difference. */
inline bool parameterValueDiffers (float current, float baseline) noexcept
{
    return std::isnan (current) || std::isnan (baseline) || current != baseline;
}

/** True when any of the `count` values differs from its baseline entry. */
inline bool anyParameterDiffers (const float* current, const float* baseline, std::size_t count) noexcept
{
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i)
        changed |= parameterValueDiffers (current[i], baseline[i]);
    return changed;
}

} // namespace vorn::browser
