#pragma once

namespace vorn
{

inline constexpr double pi = 3.141592653589793238462643383279502884;
inline constexpr double twoPi = 2.0 * pi;

/** 1.5 x 2^52: adding it to a double below 2^51 in magnitude and taking it away again rounds the
    double to an integer (to nearest, ties to even); the integer also sits in the low bits of the sum. */
inline constexpr double roundingShift = 6755399441055744.0;

} // namespace vorn
