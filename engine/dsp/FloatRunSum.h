#pragma once

#include <cmath>

namespace vorn
{

/** x[0] + ... + x[n-1] in double, taken in lanes (eight sums of every eighth value, folded as
    ((0 + 2) + (4 + 6)) + ((1 + 3) + (5 + 7)), then the values left over one by one): each float is
    exact in double, so the result is within n x 2^-53 of the sum of magnitudes of the exact sum,
    whatever the order. The mix kernels' sumAsDoubles (OscillatorMixKernels) gives the same bits. */
inline double sumAsDoubles (const float* x, int n) noexcept
{
    double sum = 0.0;
    int i = 0;
    if (n >= 8)
    {
        double lanes[8] {};
        for (; i + 8 <= n; i += 8)
            for (int m = 0; m < 8; ++m)
                lanes[m] += (double) x[i + m];
        sum = ((lanes[0] + lanes[2]) + (lanes[4] + lanes[6])) + ((lanes[1] + lanes[3]) + (lanes[5] + lanes[7]));
    }
    for (; i < n; ++i)
        sum += (double) x[i];
    return sum;
}

/** Whether every |x[i]| is below limit (a value that is not a number is not). */
inline bool allBelowMagnitude (const float* x, int n, float limit) noexcept
{
    bool below = true;
    for (int i = 0; i < n; ++i)
        below = below && std::abs (x[i]) < limit;
    return below;
}

} // namespace vorn
