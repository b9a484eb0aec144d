#pragma once

#include <algorithm>

namespace vorn
{

/** Length of the crossfades that hide a jump in the output (voice steal, structural change, layer
    count change). */
inline constexpr double declickSeconds = 0.003;

/** Length of a declick in samples at the given rate: at least 1. */
constexpr int declickLength (double rate) noexcept
{
    return std::max (1, (int) (rate * declickSeconds));
}

} // namespace vorn
