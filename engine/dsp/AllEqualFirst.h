#pragma once

#include "engine/dsp/lanes/Lanes.h"

namespace vorn
{

/** Whether p[1..n) all equal p[0] (as ==: NaN never does); true for n of 1. Sixteen comparisons per
    branch (the last sixteen for the rest), else four. Where the lanes are built the sixteen take four
    registers whose masks join into one test (left to itself, the compiler folds each sixteen's lanes
    one by one). */
inline bool allEqualFirst (const float* p, int n) noexcept
{
    const float first = p[0];
    int i = 1;
#if VORN_LANES_BUILT
    const auto sixteenEqual = [f = lanes::w128::broadcast (first)] (const float* q) noexcept
    {
        using namespace lanes::w128;
        return allLanes (both (both (equal (load (q), f), equal (load (q + 4), f)), both (equal (load (q + 8), f), equal (load (q + 12), f))));
    };
#else
    const auto sixteenEqual = [first] (const float* q) noexcept
    {
        int differs = 0;
        for (int j = 0; j < 16; ++j)
            differs |= q[j] != first;
        return differs == 0;
    };
#endif
    for (; i + 16 <= n; i += 16)
        if (! sixteenEqual (p + i))
            return false;
    // The rest as the last sixteen (some compared again).
    if (i < n && n >= 17)
        return sixteenEqual (p + n - 16);
    for (; i + 4 <= n; i += 4)
        if (! ((p[i] == first) & (p[i + 1] == first) & (p[i + 2] == first) & (p[i + 3] == first)))
            return false;
    for (; i < n; ++i)
        if (! (p[i] == first))
            return false;
    return true;
}

} // namespace vorn
