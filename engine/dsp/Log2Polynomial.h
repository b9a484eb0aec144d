#pragma once

#include <cstdint>
#include <cstring>

namespace vorn
{

namespace log2PolynomialDetail
{
// Q(z), lowest power first: log2 m = s Q(s^2) with s = (m - 1) / (m + 1), m in [sqrt 1/2, sqrt 2).
constexpr double coefficients[] { 2.885390079790394, 0.9617988469063399, 0.5767144358127411, 0.43173504031688714 };
} // namespace log2PolynomialDetail

/** log2 x for positive normal x, inline: x = m 2^e with m in [sqrt 1/2, sqrt 2) (split off the bits
    without a branch), ln m = 2 atanh s with s = (m - 1) / (m + 1) (|s| <= 0.172), log2 m = s Q(s^2)
    with Q a degree-3 Chebyshev fit, in Estrin's form. Absolute error below 4e-10 x max(1, |log2 x|);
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
    constexpr const double* c = log2PolynomialDetail::coefficients;
    const double q = (c[0] + z * c[1]) + (z * z) * (c[2] + z * c[3]);
    return (double) exponent + s * q;
}

} // namespace vorn
