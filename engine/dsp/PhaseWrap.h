#pragma once

#include <cmath>

namespace vorn
{

/** Wraps a position into one cycle; values already strictly inside (0, 1) pass unchanged. A tiny
    negative value can round to exactly 1.0 (x - floor(x) in double), which readers must allow for. */
inline double wrapPhase (double x) noexcept
{
    return (x > 0.0 && x < 1.0) ? x : x - std::floor (x);
}

} // namespace vorn
