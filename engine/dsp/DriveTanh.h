#pragma once

#include "engine/dsp/Exp2Polynomial.h"

#include <cmath>

namespace vorn
{

/** tanh x in single precision for the filter drive, inline and worked in double: below |x| = 1/4 its
    odd Taylor polynomial to x^13, up to 22 as 1 - 2 / (e^2|x| + 1), beyond that +-1. Relative error
    below 1e-9 before the rounding to float. Zeros keep their sign, denormals pass unchanged (as tanh
    does), infinities give +-1 and NaN stays NaN. */
inline float driveTanh (float x) noexcept
{
    const double d = (double) x;
    const double a = std::abs (d);
    double t;
    if (a < 0.25)
    {
        const double z = d * d;
        return (float) (d * (1.0 + z * (-1.0 / 3.0 + z * (2.0 / 15.0 + z * (-17.0 / 315.0 + z * (62.0 / 2835.0
                       + z * (-1382.0 / 155925.0 + z * (21844.0 / 6081075.0))))))));
    }
    if (a < 22.0)
        t = 1.0 - 2.0 / (exp2Polynomial (a * 2.8853900817779268147) + 1.0); // e^2a = 2^(2a / ln 2)
    else if (a >= 22.0)
        t = 1.0;
    else
        return x; // NaN
    return (float) std::copysign (t, d);
}

} // namespace vorn
