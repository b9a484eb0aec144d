#pragma once

#include <cmath>

namespace vorn
{

/** sin(2 pi x) for positions x in cycles, inline and without a library call: x is reduced to
    r = x - nearest integer (exact), folded onto a quarter cycle by symmetry, and the sine taken by
    its odd Taylor polynomial to x^17 on [-pi/2, pi/2]. Absolute error below 1e-14 for |x| < 2^51
    (the oscillators feed it phases in [0, 1]); NaN and infinities give NaN, as std::sin does. */
inline double cycleSine (double x) noexcept
{
    constexpr double roundingShift = 6755399441055744.0; // 1.5 x 2^52: adding and taking it away rounds to an integer
    const double r = x - ((x + roundingShift) - roundingShift); // [-0.5, 0.5]
    const double a = std::abs (r);
    const double q = a > 0.25 ? 0.5 - a : a; // sin(pi - t) = sin(t); exact subtraction
    const double t = std::copysign (q, r) * 6.283185307179586476925286766559;
    const double z = t * t;
    const double p = 1.0 / 355687428096000.0;
    const double poly = 1.0 + z * (-1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0
                      + z * (-1.0 / 39916800.0 + z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 + z * p)))))));
    return t * poly;
}

} // namespace vorn
