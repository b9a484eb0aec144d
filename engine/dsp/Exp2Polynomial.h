#pragma once

#include "engine/dsp/MathConstants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace exp2PolynomialDetail
{
// R(f), lowest power first: 2^f = 1 + f R(f) for |f| <= 1/2.
constexpr double coefficients[] { 0.6931471805568318, 0.24022650922342742, 0.05550410906331323, 0.009618056669896992,
                                  0.0013333478467485802, 0.0001546144746077971, 1.5303702391520345e-05 };
} // namespace exp2PolynomialDetail

/** 2^x for x in [-1022, 1023] (normal results), inline: x = k + f with k the nearest integer, 2^f as
    1 + f R(f) with R a degree-6 Chebyshev fit of (2^f - 1) / f on [-1/2, 1/2] in Estrin's form,
    scaled by 2^k through the exponent bits. Relative error below 2e-10; 2^0 is exactly 1. Outside that range the result is meaningless: callers
    check their range first (see phasePower, driveTanh). */
inline double exp2Polynomial (double x) noexcept
{
    const double shifted = x + roundingShift;
    const double k = shifted - roundingShift;
    std::int64_t shiftedBits = 0;
    std::memcpy (&shiftedBits, &shifted, sizeof (shiftedBits));
    const auto integerPart = (std::int64_t) (std::int32_t) (std::uint32_t) shiftedBits; // k, from the low bits

    const double f = x - k; // exact
    const double f2 = f * f;
    const double f4 = f2 * f2;
    constexpr const double* c = exp2PolynomialDetail::coefficients;
    const double r = (c[0] + f * c[1]) + f2 * (c[2] + f * c[3]) + f4 * ((c[4] + f * c[5]) + f2 * c[6]);
    const double e = 1.0 + f * r;

    const std::uint64_t scaleBits = (std::uint64_t) (integerPart + 1023) << 52;
    double scale = 0.0;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return e * scale;
}

} // namespace vorn
