#pragma once

#include <cmath>

namespace vorn
{

/** v, or 0 when v is below 1e-30 in size: what the effects' recursions store, so that a decaying tail
    ends in zeros instead of running on in subnormal numbers (slow on most processors) where
    flush-to-zero is not set. 1e-30 lies 600 dB below full scale. */
inline float flushTiny (float v) noexcept
{
    return std::abs (v) < 1.0e-30f ? 0.0f : v;
}

} // namespace vorn
