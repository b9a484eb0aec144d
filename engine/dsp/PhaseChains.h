#pragma once

#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/PhaseWrap.h"

#include <cstdint>
#include <cstring>

namespace vorn
{

/** Independent phase chains stepped together, two per SSE2 register: chain c (of 2 x Pairs) starts at
    state[c] and at each sub-sample i takes the step steps[i x stepStride + c] (a stride of 0 holds the
    steps). before[c][i] is its phase before that step; the phase after it is wrapPhase (phase + step),
    bit for bit the scalar chain's; bit c of ends[i] is set where phase + step is 1 or more (a cycle
    ends). state holds the phases after the last step. One chain's additions wait for each other; the
    chains' do not, so stepping them in one loop, in lanes, costs about what one chain costs. */
template <int Pairs>
inline void stepPhaseChains (double* state, const double* steps, int stepStride, int n, double* const* before,
                             std::uint8_t* ends) noexcept
{
    static_assert (Pairs == 1 || Pairs == 2);
#if VORN_FLOAT_LANES_SSE2
    // The pairs in two named registers (an array of them would live in memory between sub-samples).
    __m128d low = _mm_loadu_pd (state), high = Pairs == 2 ? _mm_loadu_pd (state + 2) : _mm_setzero_pd();
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0);
    // One pair's step: its phases before it stored, its cycle ends and the lanes wrapPhase has more
    // to do in (not strictly inside (0, 1), or not a number) as bits.
    // The destinations in locals, so that the loop keeps them in registers.
    double* const before0 = before[0];
    double* const before1 = before[1];
    double* const before2 = before[Pairs == 2 ? 2 : 0];
    double* const before3 = before[Pairs == 2 ? 3 : 1];
    const auto wrapLanes = [] (__m128d next) noexcept
    {
        alignas (16) double lanes[2];
        _mm_store_pd (lanes, next);
        lanes[0] = wrapPhase (lanes[0]);
        lanes[1] = wrapPhase (lanes[1]);
        return _mm_load_pd (lanes);
    };
    for (int i = 0; i < n; ++i)
    {
        const double* at = steps + i * stepStride;
        _mm_store_sd (before0 + i, low);
        _mm_storeh_pd (before1 + i, low);
        __m128d nextLow = _mm_add_pd (low, _mm_loadu_pd (at));
        const __m128d reachesOne = _mm_cmpge_pd (nextLow, one);
        // Lanes not strictly inside (0, 1), or not numbers: wrapPhase has more to do there.
        __m128d outside = _mm_or_pd (reachesOne, _mm_cmpngt_pd (nextLow, zero));
        __m128d nextHigh = high;
        if constexpr (Pairs == 2)
        {
            _mm_store_sd (before2 + i, high);
            _mm_storeh_pd (before3 + i, high);
            nextHigh = _mm_add_pd (high, _mm_loadu_pd (at + 2));
            const __m128d highReachesOne = _mm_cmpge_pd (nextHigh, one);
            outside = _mm_or_pd (outside, _mm_or_pd (highReachesOne, _mm_cmpngt_pd (nextHigh, zero)));
            // The top halves of the four lanes' masks, as four bits.
            const __m128 tops = _mm_shuffle_ps (_mm_castpd_ps (reachesOne), _mm_castpd_ps (highReachesOne), _MM_SHUFFLE (3, 1, 3, 1));
            ends[i] = (std::uint8_t) _mm_movemask_ps (tops);
        }
        else
        {
            ends[i] = (std::uint8_t) _mm_movemask_pd (reachesOne);
        }
        if (_mm_movemask_pd (outside) != 0)
        {
            nextLow = wrapLanes (nextLow);
            if constexpr (Pairs == 2)
                nextHigh = wrapLanes (nextHigh);
        }
        low = nextLow;
        high = nextHigh;
    }
    _mm_storeu_pd (state, low);
    if constexpr (Pairs == 2)
        _mm_storeu_pd (state + 2, high);
#else
    constexpr int chains = 2 * Pairs;
    for (int i = 0; i < n; ++i)
    {
        int endBits = 0;
        for (int c = 0; c < chains; ++c)
        {
            before[c][i] = state[c];
            const double next = state[c] + steps[i * stepStride + c];
            endBits |= (next >= 1.0 ? 1 : 0) << c;
            state[c] = wrapPhase (next);
        }
        ends[i] = (std::uint8_t) endBits;
    }
#endif
}

/** One phase chain at a held step, as stepPhaseChains steps it (bit for bit): before[i] the phase
    before sub-sample i's step, bit endBit of ends[i] set where a cycle ends (ends must come cleared),
    phase the state in and out. Where a phase p and p + step stay inside p's binade [2^e, 2^(e+1)),
    the sum rounds to the grid of that binade, on which p lies, so each step adds the same amount
    r = (p + step) - p (unless step lies exactly halfway between two grid points, where the rounding
    to even may alternate): the phases there are p + j r, each exact, worked out two per instruction.
    Steps that leave the binade, wrap or start from 0 (or from below 2^-970) take the one-by-one sum.
    step must be a number in [0, 1). */
inline void stepHeldPhase (double& phase, double step, int n, double* before, std::uint8_t* ends, int endBit) noexcept
{
    // A power of two from its exponent field.
    const auto powerOfTwo = [] (int exponentField) noexcept
    {
        const std::uint64_t b = (std::uint64_t) exponentField << 52;
        double x;
        std::memcpy (&x, &b, sizeof (x));
        return x;
    };
    double p = phase;
    int i = 0;
    while (i < n)
    {
        int count = 0;
        double r = 0.0;
        std::uint64_t bits;
        std::memcpy (&bits, &p, sizeof (bits));
        const int field = (int) (bits >> 52); // p is not negative here
        if (p > 0.0 && p < 1.0 && field > 52)
        {
            // The binade's grid 2^(e - 52) and its end 2^(e + 1).
            const double grid = powerOfTwo (field - 52);
            const double limit = powerOfTwo (field + 1);
            r = (p + step) - p;
            // Halfway steps, and steps that reach the next binade at once, go one by one.
            if (p + step < limit && std::abs (step - r) != 0.5 * grid)
            {
                const int left = n - i;
                if (r == 0.0 || p + (double) left * r < limit)
                    count = left;
                else
                {
                    // The most steps whose phases all stay below the limit (an estimate, then checked:
                    // below the limit p + k r is exact, and at or above it rounds to no less).
                    const double room = (limit - p) / r;
                    count = room > (double) left ? left : (int) room;
                    while (count > 0 && ! (p + (double) count * r < limit))
                        --count;
                    while (count < left && p + (double) (count + 1) * r < limit)
                        ++count;
                }
            }
        }
        if (count > 0)
        {
            int j = 0;
#if VORN_FLOAT_LANES_SSE2
            // Eight phases a step in four pairs, each pair 8 r on from the last (exact too: a phase of
            // the segment); the four additions do not wait on each other.
            if (count >= 8)
            {
                const __m128d start = _mm_set1_pd (p), increment = _mm_set1_pd (r), eightSteps = _mm_set1_pd (8.0 * r);
                const auto pairAt = [&] (double k) noexcept { return _mm_add_pd (start, _mm_mul_pd (_mm_set_pd (k + 1.0, k), increment)); };
                __m128d pair0 = pairAt (0.0), pair1 = pairAt (2.0), pair2 = pairAt (4.0), pair3 = pairAt (6.0);
                for (; j + 8 <= count; j += 8)
                {
                    double* const to = before + i + j;
                    _mm_storeu_pd (to, pair0);
                    _mm_storeu_pd (to + 2, pair1);
                    _mm_storeu_pd (to + 4, pair2);
                    _mm_storeu_pd (to + 6, pair3);
                    pair0 = _mm_add_pd (pair0, eightSteps);
                    pair1 = _mm_add_pd (pair1, eightSteps);
                    pair2 = _mm_add_pd (pair2, eightSteps);
                    pair3 = _mm_add_pd (pair3, eightSteps);
                }
            }
#endif
            for (; j < count; ++j)
                before[i + j] = p + (double) j * r;
            p += (double) count * r;
            i += count;
            continue;
        }
        before[i] = p;
        const double next = p + step;
        ends[i] = (std::uint8_t) (ends[i] | ((next >= 1.0 ? 1 : 0) << endBit));
        p = wrapPhase (next);
        ++i;
    }
    phase = p;
}

} // namespace vorn
