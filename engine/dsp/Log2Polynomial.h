#pragma once

#include <cstdint>
#include <cstring>

namespace vorn
{

/** log2 x for positive normal x, inline: x = m 2^e with m in [sqrt 1/2, sqrt 2) (split off the bits
    without a branch), ln m = 2 atanh s with s = (m - 1) / (m + 1) (|s| <= 0.172), log2 m = s Q(s^2)
    with Q a degree-5 Chebyshev fit, in Estrin's form. Absolute error below 1e-13 x max(1, |log2 x|);
    log2 1 is exactly 0. Zero, negatives, denormals, infinities and NaN are the caller's to keep out
    (see phasePower). */
inline double log2Polynomial (double x) noexcept
{
    constexpr std::uint64_t rootHalfBits = 0x3fe6a09e667f3bcdull; // sqrt 1/2
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    const std::uint64_t offset = bits - rootHalfBits;
    const auto exponent = (std::int64_t) offset >> 52; // arithmetic shift: the binade of x / sqrt 1/2
    const std::uint64_t mantissaBits = bits - (offset & 0xfff0000000000000ull);
    double m = 0.0;
    std::memcpy (&m, &mantissaBits, sizeof (m)); // [sqrt 1/2, sqrt 2)

    const double s = (m - 1.0) / (m + 1.0); // m - 1 is exact
    const double z = s * s;
    const double z2 = z * z;
    const double q = (2.8853900817778535 + z * 0.9617966941094994) + z2 * (0.5770779430690562 + z * 0.41220919867154426)
                   + z2 * z2 * (0.3199075261658012 + z * 0.2828773084556851);
    return (double) exponent + s * q;
}

} // namespace vorn
