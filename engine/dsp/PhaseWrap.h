#pragma once

#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

/** Wraps a position into one cycle; values already strictly inside (0, 1) pass unchanged. A tiny
    negative value can round to exactly 1.0 (x - floor(x) in double), which readers must allow for. */
inline double wrapPhase (double x) noexcept
{
    if (x > 0.0 && x < 1.0)
        return x;

    // floor inline where rounding by the 1.5 x 2^52 shift is exact (a library call otherwise): the
    // same result bit for bit. Zeros, huge values, infinities and NaN take std::floor.
    if (std::abs (x) < 0x1p51 && x != 0.0)
    {
        double whole = (x + roundingShift) - roundingShift;
        if (whole > x)
            whole -= 1.0;
        return x - whole;
    }
    return x - std::floor (x);
}

} // namespace vorn
