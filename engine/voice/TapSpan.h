#pragma once

#include "engine/banks/WavetableReader.h"

namespace vorn
{

/** The stretch of table indices a run's taps read (each tap's index and the one after), going round
    the cycle: length values (a multiple of 8) from index first (a multiple of 8). A tap at index i0
    finds its pair at (i0 - first) & indexMask and the value after it. Taps spread over the whole
    cycle take the whole table and 8 values more. */
struct TapSpan
{
    int first, length;
};

namespace tapSpanDetail
{
constexpr int half = Bank::frameSize / 2;
} // namespace tapSpanDetail

/** A tap's distance from the run's first tap base, in (-512, 512]: the way round the cycle that is
    shorter (or the forward one at half a cycle). */
inline int tapDistance (int i0, int base) noexcept
{
    using tapSpanDetail::half;
    return ((i0 - base + half) & wavetableReaderDetail::indexMask) - half;
}

/** The span of taps whose distances from base lie in [lowest, highest]. */
inline TapSpan tapSpan (int base, int lowest, int highest) noexcept
{
    using wavetableReaderDetail::indexMask;
    const int start = (base + lowest) & indexMask;
    const int first = start & ~7;
    const int needed = start - first + (highest - lowest) + 2;
    if (needed > Bank::frameSize)
        return { 0, Bank::frameSize + 8 };
    return { first, (needed + 7) & ~7 };
}

/** The most values a span may hold. */
constexpr int maxTapSpan = Bank::frameSize + 8;

/** Whether mixing a plan's tables over span once and interpolating count taps in the mix costs less
    than mixing them at each tap. */
inline bool mixingSpanPays (TapSpan span, int count) noexcept
{
    return span.length <= 4 * count + 16;
}

} // namespace vorn
