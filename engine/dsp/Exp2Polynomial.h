#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

/** 2^x for x in [-1022, 1023] (normal results), inline: x = k + f with k the nearest integer, 2^f by
    a degree-9 Chebyshev fit on [-1/2, 1/2] in Estrin's form, scaled by 2^k through the exponent bits.
    Relative error below 1e-13; 2^0 is exactly 1. Outside that range the result is meaningless: callers
    check their range first (see phasePower, driveTanh). */
inline double exp2Polynomial (double x) noexcept
{
    constexpr double roundingShift = 6755399441055744.0; // 1.5 x 2^52
    const double shifted = x + roundingShift;
    const double k = shifted - roundingShift;
    std::int64_t shiftedBits = 0;
    std::memcpy (&shiftedBits, &shifted, sizeof (shiftedBits));
    const auto integerPart = (std::int64_t) (std::int32_t) (std::uint32_t) shiftedBits; // k, from the low bits

    const double f = x - k; // exact
    const double f2 = f * f;
    const double f4 = f2 * f2;
    const double e = (1.0 + f * 0.6931471805599482) + f2 * (0.24022650695637726 + f * 0.05550410866448228)
                   + f4 * ((0.009618129194367385 + f * 0.001333355822653175) + f2 * (0.00015403433543951907 + f * 1.5252658376994077e-05))
                   + f4 * f4 * (1.3259673869470135e-06 + f * 1.0208648745901883e-07);

    const std::uint64_t scaleBits = (std::uint64_t) (integerPart + 1023) << 52;
    double scale = 0.0;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return e * scale;
}

} // namespace vorn
