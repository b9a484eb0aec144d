#pragma once

#include "engine/MathConstants.h"

namespace vorn::recipe
{

// Small helpers of the built-in bank formulas.
constexpr double when (bool condition) noexcept { return condition ? 1.0 : 0.0; }
constexpr double square (double v) noexcept { return v * v; }

} // namespace vorn::recipe
