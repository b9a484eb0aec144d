#pragma once

#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"

#include <cmath>

namespace vorn
{

/** p raised to exponent, as 2^(exponent x log2 p) inline, for the phase bend: p in [2^-1000, 1] and
    exponent in (0, 64] (the bend's 1/4 to 4 and more). Relative error below
    2e-10 + 2.5e-10 x exponent against std::pow (about 1e-9 for the bend's exponents up to 4).
    Anything else (0, denormals, values above 1, NaN, infinities, results that would underflow) goes
    to std::pow, so those give exactly what it gives. */
inline double phasePower (double p, double exponent) noexcept
{
    if (! (p >= 0x1p-1000 && p <= 1.0 && exponent > 0.0 && exponent <= 64.0))
        return std::pow (p, exponent);

    const double y = exponent * log2Polynomial (p);
    if (! (y >= -1022.0))
        return std::pow (p, exponent);
    return exp2Polynomial (y);
}

} // namespace vorn
