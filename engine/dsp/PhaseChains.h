#pragma once

#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/PhaseWrap.h"

#include <cstdint>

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

} // namespace vorn
