#pragma once

#include "engine/dsp/Exp2Polynomial.h"

#include <cmath>

namespace vorn
{

namespace driveTanhDetail
{
// tanh x = x (1 + z (c0 + z (c1 + ... + z c5))) with z = x^2 below 1/4: the odd Taylor coefficients
// after the first.
constexpr double taylor[] { -1.0 / 3.0, 2.0 / 15.0, -17.0 / 315.0, 62.0 / 2835.0, -1382.0 / 155925.0, 21844.0 / 6081075.0 };
constexpr double twoOverLn2 = 2.8853900817779268147; // e^2a = 2^(2a / ln 2)
} // namespace driveTanhDetail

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
        constexpr const double* c = driveTanhDetail::taylor;
        return (float) (d * (1.0 + z * (c[0] + z * (c[1] + z * (c[2] + z * (c[3] + z * (c[4] + z * c[5])))))));
    }
    if (a < 22.0)
        t = 1.0 - 2.0 / (exp2Polynomial (a * driveTanhDetail::twoOverLn2) + 1.0);
    else if (a >= 22.0)
        t = 1.0;
    else
        return x; // NaN
    return (float) std::copysign (t, d);
}

} // namespace vorn
