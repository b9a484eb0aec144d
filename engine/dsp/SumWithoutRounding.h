#pragma once

#include "engine/dsp/FloatLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn
{

/** A run's sum in double: start + x[0] + ... + x[n-1]; bound, a bound on |start| + |x[0]| + ... (not a
    number or infinite where a value is); exact where the sum is what adding the values to start one
    by one gives. */
struct RunSum
{
    double sum = 0.0;
    double bound = 0.0;
    bool exact = false;
};

namespace sumWithoutRoundingDetail
{
// A power of two beyond every one below: what a zero's lowest bit counts as.
constexpr int noBit = 100000;

// k where 2^k is the lowest set bit of a double's value (x is a whole multiple of it).
inline int lowestBitOf (double x) noexcept
{
    if (x == 0.0)
        return noBit;
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const int field = (int) ((bits >> 52) & 0x7ff);
    const std::uint64_t mantissa = (bits & 0xfffffffffffffull) | (field > 0 ? 0x10000000000000ull : 0);
    return (field > 0 ? field : 1) - 1075 + __builtin_ctzll (mantissa);
}

// k where 2^k is the spacing of the floats at x (x is a whole multiple of it); x is not negative.
inline int spacingOf (float x) noexcept
{
    if (x == 0.0f)
        return noBit;
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const int field = (int) ((bits >> 23) & 0xff);
    return (field > 0 ? field : 1) - 150;
}

// e where 2^e <= x < 2^(e + 1), for a positive finite x.
inline int binadeOf (double x) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const int field = (int) ((bits >> 52) & 0x7ff);
    return field > 0 ? field - 1023 : -1022;
}
} // namespace sumWithoutRoundingDetail

/** Whether a run could be added to start without rounding at all (sumWithoutRounding): not where
    start's own size and lowest bit already rule it out. */
inline bool mayAddWithoutRounding (double start) noexcept
{
    const double magnitude = std::abs (start);
    return magnitude == 0.0
        || (std::isfinite (magnitude)
            && sumWithoutRoundingDetail::binadeOf (magnitude) < 51 + sumWithoutRoundingDetail::lowestBitOf (start));
}

/** start + x[0] + ... + x[n-1] taken in lanes, and whether it is exactly what adding the values to
    start one by one in double gives. It is where none of those additions can round: every value is a
    whole multiple of the finest 2^k among them (the float spacing at the smallest non-zero |x|, the
    lowest bit of start), so every partial sum is too, and every partial sum lies within the bound; a
    bound below 2^(52 + k) keeps them all exactly representable, and the order of the additions does
    not matter. A sum of zero comes out +0 either way (a one-by-one sum from +0 never turns -0). The
    bound sums |x| in floats and allows for their rounding (at most n x 2^-24 of it, n up to 1024).
    Values that are not finite numbers leave exact false. */
inline RunSum sumWithoutRounding (double start, const float* x, int n) noexcept
{
    namespace detail = sumWithoutRoundingDetail;
    double sum = 0.0;
    float magnitude = 0.0f, smallest = std::numeric_limits<float>::infinity();
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    // Eight values a step into two of each lane accumulator, so that none waits on the step before.
    __m128d sums[4] { _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd() };
    const __m128 signless = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 infinity = _mm_set1_ps (std::numeric_limits<float>::infinity());
    __m128 smallestPair[2] { infinity, infinity }, magnitudePair[2] { _mm_setzero_ps(), _mm_setzero_ps() };
    const auto take = [&] (__m128 v, __m128d& low, __m128d& high, __m128& smallestLanes, __m128& magnitudeLanes) noexcept
    {
        const __m128 a = _mm_and_ps (v, signless);
        // Zeros count as infinity: they leave the spacing alone.
        smallestLanes = _mm_min_ps (smallestLanes, _mm_or_ps (a, _mm_and_ps (_mm_cmpeq_ps (a, _mm_setzero_ps()), infinity)));
        magnitudeLanes = _mm_add_ps (magnitudeLanes, a);
        low = _mm_add_pd (low, _mm_cvtps_pd (v));
        high = _mm_add_pd (high, _mm_cvtps_pd (_mm_movehl_ps (v, v)));
    };
    for (; i + 8 <= n; i += 8)
    {
        take (_mm_loadu_ps (x + i), sums[0], sums[1], smallestPair[0], magnitudePair[0]);
        take (_mm_loadu_ps (x + i + 4), sums[2], sums[3], smallestPair[1], magnitudePair[1]);
    }
    for (; i + 4 <= n; i += 4)
        take (_mm_loadu_ps (x + i), sums[0], sums[1], smallestPair[0], magnitudePair[0]);
    alignas (16) double total[2];
    alignas (16) float smallests[4], magnitudes[4];
    _mm_store_pd (total, _mm_add_pd (_mm_add_pd (sums[0], sums[1]), _mm_add_pd (sums[2], sums[3])));
    _mm_store_ps (smallests, _mm_min_ps (smallestPair[0], smallestPair[1]));
    _mm_store_ps (magnitudes, _mm_add_ps (magnitudePair[0], magnitudePair[1]));
    sum = total[0] + total[1];
    magnitude = (magnitudes[0] + magnitudes[1]) + (magnitudes[2] + magnitudes[3]);
    for (const float s : smallests)
        smallest = s < smallest ? s : smallest;
#endif
    for (; i < n; ++i)
    {
        sum += (double) x[i];
        const float a = std::abs (x[i]);
        magnitude += a;
        if (a != 0.0f && a < smallest)
            smallest = a;
    }
    const double bound = (double) magnitude * (1.0 + 0x1p-12) + std::abs (start);
    bool exact = false;
    if (bound == 0.0)
        exact = true;
    else if (std::isfinite (bound))
    {
        const int lowest = std::min (detail::lowestBitOf (start), detail::spacingOf (smallest));
        exact = detail::binadeOf (bound) < 51 + lowest;
    }
    return { start + sum, bound, exact };
}

} // namespace vorn
