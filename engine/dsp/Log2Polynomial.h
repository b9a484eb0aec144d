#pragma once

#include <cstdint>
#include <cstring>

namespace vorn
{

/** log2 x for positive normal x, inline: x = m 2^e with m in [sqrt 1/2, sqrt 2), ln m = 2 atanh s
    with s = (m - 1) / (m + 1) by its series to s^19 (|s| <= 0.172). Absolute error below 1e-15 x |log2 x|
    + 1e-16. Zero, negatives, denormals, infinities and NaN are the caller's to keep out (see phasePower). */
inline double log2Polynomial (double x) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    auto exponent = (std::int64_t) (bits >> 52) - 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m = 0.0;
    std::memcpy (&m, &bits, sizeof (m)); // [1, 2)
    if (m > 1.4142135623730950488)
    {
        m *= 0.5;
        exponent += 1;
    }

    const double s = (m - 1.0) / (m + 1.0); // m - 1 is exact
    const double z = s * s;
    const double series = 1.0 + z * (1.0 / 3.0 + z * (1.0 / 5.0 + z * (1.0 / 7.0 + z * (1.0 / 9.0 + z * (1.0 / 11.0
                        + z * (1.0 / 13.0 + z * (1.0 / 15.0 + z * (1.0 / 17.0 + z * (1.0 / 19.0)))))))));
    constexpr double twoOverLn2 = 2.0 * 1.4426950408889634074;
    return (double) exponent + s * series * twoOverLn2;
}

} // namespace vorn
