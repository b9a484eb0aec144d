#pragma once

#include "engine/dsp/FloatLanes.h"

#include <cmath>

namespace vorn
{

/** x[0] + ... + x[n-1] in double, taken in lanes (eight sums of every eighth value, then those
    together): each float is exact in double, so the result is within n x 2^-53 of the sum of
    magnitudes of the exact sum, whatever the order. */
inline double sumAsDoubles (const float* x, int n) noexcept
{
    double sum = 0.0;
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    if (n >= 8)
    {
        // Four accumulators, so that no addition waits on the one before.
        __m128d a = _mm_setzero_pd(), b = _mm_setzero_pd(), c = _mm_setzero_pd(), d = _mm_setzero_pd();
        for (; i + 8 <= n; i += 8)
        {
            const __m128 low = _mm_loadu_ps (x + i), high = _mm_loadu_ps (x + i + 4);
            a = _mm_add_pd (a, _mm_cvtps_pd (low));
            b = _mm_add_pd (b, _mm_cvtps_pd (_mm_movehl_ps (low, low)));
            c = _mm_add_pd (c, _mm_cvtps_pd (high));
            d = _mm_add_pd (d, _mm_cvtps_pd (_mm_movehl_ps (high, high)));
        }
        alignas (16) double total[2];
        _mm_store_pd (total, _mm_add_pd (_mm_add_pd (a, b), _mm_add_pd (c, d)));
        sum = total[0] + total[1];
    }
#endif
    for (; i < n; ++i)
        sum += (double) x[i];
    return sum;
}

/** Whether every |x[i]| is below limit (a value that is not a number is not). */
inline bool allBelowMagnitude (const float* x, int n, float limit) noexcept
{
    int i = 0;
    bool below = true;
#if VORN_FLOAT_LANES_SSE2
    const __m128 signless = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)), bound = _mm_set1_ps (limit);
    __m128 outside = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4)
        outside = _mm_or_ps (outside, _mm_cmpnlt_ps (_mm_and_ps (_mm_loadu_ps (x + i), signless), bound));
    below = _mm_movemask_ps (outside) == 0;
#endif
    for (; i < n; ++i)
        below = below && std::abs (x[i]) < limit;
    return below;
}

} // namespace vorn
