#pragma once

#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

namespace cycleSineDetail
{
// P(z), lowest power first: sin(2 pi q) = q P(q^2) for |q| <= 1/4.
constexpr double coefficients[] { 6.283185307072579, -41.34170211699551, 81.60522620620047,
                                  -76.70428131665801, 42.00980563912541, -14.394134812355041 };
} // namespace cycleSineDetail

/** sin(2 pi x) for positions x in cycles, inline and without a library call: x is reduced to
    r = x - nearest integer (exact), folded onto a quarter cycle by symmetry, and the sine taken as
    r P(r^2) with P a degree-5 Chebyshev fit on [0, 1/16], evaluated in Estrin's form (short
    dependency chains). Absolute error below 3e-11 for |x| < 2^51 (the oscillators feed it phases in
    [0, 1]), relative error below 2e-11 near 0; NaN and infinities give NaN, as std::sin does. */
inline double cycleSine (double x) noexcept
{
    const double r = x - ((x + roundingShift) - roundingShift); // [-0.5, 0.5]
    const double a = std::abs (r);
    const double q = std::copysign (a > 0.25 ? 0.5 - a : a, r); // sin(pi - t) = sin(t); exact subtraction
    const double z = q * q;
    const double z2 = z * z;
    constexpr const double* c = cycleSineDetail::coefficients;
    const double low = c[0] + z * c[1];
    const double middle = c[2] + z * c[3];
    const double high = c[4] + z * c[5];
    return q * (low + z2 * (middle + z2 * high));
}

} // namespace vorn
