#pragma once

#include <cmath>
#include <cstdint>

namespace vorn
{
/** A running cycle mean carried over a run of n samples x, stretch by stretch: bit i of ends is set where a
    cycle ends at sample i. Each stretch runs up to and including the next cycle end (or to the run's end);
    fillBefore (first, length, mean) is given the mean before the stretch, sumOf (x + first, length) sums
    it. Where a cycle ends, its mean is the sum over the count since the last end, and sum and count start
    again. Returns whether every mean of the run is below 1e30 in magnitude. */
template <typename FillBefore, typename SumOf>
inline bool trackCycleMeanStretches (const float* x, std::uint64_t ends, int n, double& sum, std::int32_t& count, float& mean,
                                     FillBefore&& fillBefore, SumOf&& sumOf) noexcept
{
    bool bounded = std::abs (mean) < 1.0e30f;
    for (int first = 0; first < n;)
    {
        const std::uint64_t later = first < 64 ? ends >> first : 0;
        const bool cycleEnds = later != 0 && first + __builtin_ctzll (later) < n;
        const int last = cycleEnds ? first + __builtin_ctzll (later) : n - 1;
        const int length = last - first + 1;
        fillBefore (first, length, mean);
        const double total = sum + sumOf (x + first, length);
        count += length;
        if (cycleEnds)
        {
            mean = (float) (total / (double) count);
            bounded = bounded && std::abs (mean) < 1.0e30f;
            sum = 0.0;
            count = 0;
        }
        else
        {
            sum = total;
        }
        first = last + 1;
    }
    return bounded;
}
} // namespace vorn
