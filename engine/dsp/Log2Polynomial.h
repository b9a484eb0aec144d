#pragma once

#include <cstdint>
#include <cstring>

namespace vorn
{

/** log2 x for positive normal x, inline: x = m 2^e with m in [sqrt 1/2, sqrt 2), ln m = 2 atanh s
    with s = (m - 1) / (m + 1) (|s| <= 0.172), log2 m = s Q(s^2) with Q a degree-5 Chebyshev fit, in
    Estrin's form. Absolute error below 1e-13 x max(1, |log2 x|); log2 1 is exactly 0. Zero, negatives, denormals, infinities and NaN are the caller's to keep out (see phasePower). */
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
    const double z2 = z * z;
    const double q = (2.8853900817778535 + z * 0.9617966941094994) + z2 * (0.5770779430690562 + z * 0.41220919867154426)
                   + z2 * z2 * (0.3199075261658012 + z * 0.2828773084556851);
    return (double) exponent + s * q;
}

} // namespace vorn
