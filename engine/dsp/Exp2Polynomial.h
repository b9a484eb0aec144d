#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

/** 2^x for x in [-1022, 1023] (normal results), inline: x = k + f with k the nearest integer, 2^f as
    e^(f ln 2) by its Taylor polynomial to degree 12 on |f ln 2| <= 0.35, scaled by 2^k through the
    exponent bits. Relative error below 1e-14. Outside that range the result is meaningless: callers
    check their range first (see phasePower, driveTanh). */
inline double exp2Polynomial (double x) noexcept
{
    constexpr double roundingShift = 6755399441055744.0; // 1.5 x 2^52
    const double shifted = x + roundingShift;
    const double k = shifted - roundingShift;
    std::int64_t shiftedBits = 0;
    std::memcpy (&shiftedBits, &shifted, sizeof (shiftedBits));
    const auto integerPart = (std::int64_t) (std::int32_t) (std::uint32_t) shiftedBits; // k, from the low bits

    const double f = (x - k) * 0.69314718055994530942; // x - k is exact
    const double e = 1.0 + f * (1.0 + f * (1.0 / 2.0 + f * (1.0 / 6.0 + f * (1.0 / 24.0 + f * (1.0 / 120.0
                   + f * (1.0 / 720.0 + f * (1.0 / 5040.0 + f * (1.0 / 40320.0 + f * (1.0 / 362880.0
                   + f * (1.0 / 3628800.0 + f * (1.0 / 39916800.0 + f * (1.0 / 479001600.0))))))))))));

    const std::uint64_t scaleBits = (std::uint64_t) (integerPart + 1023) << 52;
    double scale = 0.0;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return e * scale;
}

} // namespace vorn
