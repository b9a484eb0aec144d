#pragma once

#include <cmath>

namespace vorn
{

/** sin(2 pi x) for positions x in cycles, inline and without a library call: x is reduced to
    r = x - nearest integer (exact), folded onto a quarter cycle by symmetry, and the sine taken as
    r P(r^2) with P a degree-6 Chebyshev fit on [0, 1/16], evaluated in Estrin's form (short
    dependency chains). Absolute error below 1e-13 for |x| < 2^51 (the oscillators feed it phases in
    [0, 1]); NaN and infinities give NaN, as std::sin does. */
inline double cycleSine (double x) noexcept
{
    constexpr double roundingShift = 6755399441055744.0; // 1.5 x 2^52: adding and taking it away rounds to an integer
    const double r = x - ((x + roundingShift) - roundingShift); // [-0.5, 0.5]
    const double a = std::abs (r);
    const double q = std::copysign (a > 0.25 ? 0.5 - a : a, r); // sin(pi - t) = sin(t); exact subtraction
    const double z = q * q;
    const double z2 = z * z;
    const double low = 6.283185307179263 + z * -41.3417022399004;
    const double middle = 81.60524914854417 + z * -76.7058475161437;
    const double high = 42.058134097158906 + z * -15.081472868919374 + z2 * 3.6658023071289065;
    return q * (low + z2 * (middle + z2 * high));
}

} // namespace vorn
