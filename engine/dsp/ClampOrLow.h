#pragma once

namespace vorn
{

/** x limited to low..high, where a non-number gives low (the comparisons fail for NaN). */
constexpr float clampOrLow (float x, float low, float high) noexcept
{
    return x > low ? (x < high ? x : high) : low;
}

} // namespace vorn
