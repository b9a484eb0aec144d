#pragma once

namespace vorn
{

inline constexpr double pi = 3.141592653589793238462643383279502884;
inline constexpr double twoPi = 2.0 * pi;

} // namespace vorn
