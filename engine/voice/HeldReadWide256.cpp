#include "engine/voice/HeldReadWide256.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/SettledRunShaping.h"
#include "engine/voice/TapSpan.h"

#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

namespace vorn
{
namespace
{
namespace avx2Lanes
{
// Four doubles per instruction: wrapPhase (PhaseWrap.h) operation for operation, so that
// each lane rounds as the scalar code does.
#define VORN_AVX2 __attribute__ ((target ("avx2")))
using Wide = __m256d;

VORN_AVX2 inline Wide set1 (double x) noexcept { return _mm256_set1_pd (x); }
VORN_AVX2 inline Wide absolute (Wide x) noexcept { return _mm256_andnot_pd (set1 (-0.0), x); }

// x wrapped into [0, 1], with inRange all ones in the lanes where the vector wrap holds.
VORN_AVX2 inline Wide wrapWithMask (Wide x, Wide& inRange) noexcept
{
    inRange = _mm256_cmp_pd (absolute (x), set1 (0x1p51), _CMP_LT_OQ);
    // x - floor(x) is never -0 (a whole x gives +0), as wrapPhase's.
    return _mm256_sub_pd (x, _mm256_round_pd (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

VORN_AVX2 inline Wide wrap (Wide x, int& inRange) noexcept
{
    Wide mask;
    const Wide p = wrapWithMask (x, mask);
    inRange = _mm256_movemask_pd (mask);
    return p;
}

// The taps of four phases in [0, 1]: i0 in the low ints (1024 for a phase of 1, masked later), the
// weights t as four floats. The whole index is truncated in place rather than through the ints; a
// phase of -0 weighs +0, as when wrapped to +0 first.
VORN_AVX2 inline void tapsInTable (Wide phase, __m128i& whole, __m128& weight) noexcept
{
    const Wide p = _mm256_mul_pd (phase, set1 ((double) Bank::frameSize));
    whole = _mm256_cvttpd_epi32 (p);
    weight = _mm256_cvtpd_ps (_mm256_sub_pd (p, _mm256_round_pd (p, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));
}

// Which of four phases lie in [0, 1): those wrap to themselves (a zero to +0).
VORN_AVX2 inline Wide inCycle (Wide phase) noexcept
{
    return _mm256_and_pd (_mm256_cmp_pd (phase, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd (phase, set1 (1.0), _CMP_LT_OQ));
}

// The taps of four phases: i0 in the low ints, the weights t as four floats.
VORN_AVX2 inline void tapsOfFour (const double* shaped, bool rewrap, __m128i& whole, __m128& weight) noexcept
{
    Wide phase = _mm256_loadu_pd (shaped);
    if (rewrap)
    {
        if (_mm256_movemask_pd (inCycle (phase)) == 15)
        {
            tapsInTable (phase, whole, weight);
            return;
        }
        int inRange = 0;
        phase = wrap (phase, inRange);
        if (inRange == 15)
        {
            // Every lane wrapped into [0, 1]: all inside the table.
            tapsInTable (phase, whole, weight);
            return;
        }
        {
            alignas (32) double each[4];
            _mm256_store_pd (each, phase);
            for (int lane = 0; lane < 4; ++lane)
                if ((inRange & (1 << lane)) == 0)
                    each[lane] = wrapPhase (shaped[lane]);
            phase = _mm256_load_pd (each);
        }
    }
    const Wide size = set1 ((double) Bank::frameSize);
    const Wide p = _mm256_mul_pd (phase, size);
    // A phase that is not a number (or outside the table) reads index 0, as the scalar code does.
    const Wide inside = _mm256_and_pd (_mm256_cmp_pd (p, _mm256_setzero_pd(), _CMP_GE_OQ), _mm256_cmp_pd (p, size, _CMP_LE_OQ));
    const __m128i insideInts = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (_mm256_castpd_si256 (inside),
                                                                                    _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6)));
    whole = _mm_and_si128 (_mm256_cvttpd_epi32 (p), insideInts);
    weight = _mm256_cvtpd_ps (_mm256_sub_pd (p, _mm256_cvtepi32_pd (whole)));
}

// Eight sub-samples' table taps: both indices of each interpolated read and its weights.
struct EightTaps
{
    __m256i i0, i1;
    __m256 t, oneMinusT;
};

VORN_AVX2 inline EightTaps eightTaps (const double* shaped, bool rewrap) noexcept
{
    __m128i wholeLow, wholeHigh;
    __m128 weightLow, weightHigh;
    const Wide low = _mm256_loadu_pd (shaped), high = _mm256_loadu_pd (shaped + 4);
    if (rewrap && __builtin_expect (_mm256_movemask_pd (_mm256_and_pd (inCycle (low), inCycle (high))) == 15, 1))
    {
        // All eight in the cycle (the common case): one test for both halves.
        tapsInTable (low, wholeLow, weightLow);
        tapsInTable (high, wholeHigh, weightHigh);
    }
    else
    {
        tapsOfFour (shaped, rewrap, wholeLow, weightLow);
        tapsOfFour (shaped + 4, rewrap, wholeHigh, weightHigh);
    }
    const __m256i mask = _mm256_set1_epi32 (wavetableReaderDetail::indexMask);
    const __m256i i0 = _mm256_and_si256 (_mm256_setr_m128i (wholeLow, wholeHigh), mask);
    const __m256i i1 = _mm256_and_si256 (_mm256_add_epi32 (i0, _mm256_set1_epi32 (1)), mask);
    const __m256 t = _mm256_setr_m128 (weightLow, weightHigh);
    return { i0, i1, t, _mm256_sub_ps (_mm256_set1_ps (1.0f), t) };
}

// The four tables of a plan mixed at eight indices each: mixPlannedTables lane by lane. table(k, i)
// gathers table k (low0, low1, high0, high1) at indices i; frameLanes and levelLanes are the lanes
// that mix the second frame and the upper level.
template <typename Table>
VORN_AVX2 inline __m256 mixTablesAt (Table&& table, __m256i i, __m256 u, __m256 w, __m256 frameLanes, bool anyFrame,
                                     __m256 levelLanes, bool anyLevel) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const auto frames = [&] (int first) VORN_AVX2
    {
        const __m256 a = table (first, i);
        if (! anyFrame)
            return a;
        const __m256 mixed = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, u), a), _mm256_mul_ps (u, table (first + 1, i)));
        return _mm256_blendv_ps (a, mixed, frameLanes);
    };
    const __m256 low = frames (0);
    if (! anyLevel)
        return low;
    const __m256 mixed = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (one, w), low), _mm256_mul_ps (w, frames (2)));
    return _mm256_blendv_ps (low, mixed, levelLanes);
}

// (1 - t) a + t b, lane by lane.
VORN_AVX2 inline __m256 interpolate (__m256 a, __m256 b, __m256 t) noexcept
{
    return _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (_mm256_set1_ps (1.0f), t), a), _mm256_mul_ps (t, b));
}

// A plan's weights in all eight lanes, and the four products that weigh each table where both frames
// and levels mix.
struct PlanWeights
{
    __m256 u, oneMinusU, w, oneMinusW;
    __m256 corner[4];
};

VORN_AVX2 inline PlanWeights planWeights (const WavetableReadPlan& plan) noexcept
{
    const float u = plan.u, w = plan.w;
    return { _mm256_set1_ps (u), _mm256_set1_ps (1.0f - u), _mm256_set1_ps (w), _mm256_set1_ps (1.0f - w),
             { _mm256_set1_ps ((1.0f - u) * (1.0f - w)), _mm256_set1_ps (u * (1.0f - w)), _mm256_set1_ps ((1.0f - u) * w),
               _mm256_set1_ps (u * w) } };
}

// mixPlannedTables on eight values of each table, table(k) giving table k's (low0, low1, high0,
// high1): the frames mixed where WithFrame, the levels where WithLevel (both at once as each table
// times its weight, rounding otherwise by a float step or so).
template <bool WithFrame, bool WithLevel, typename Table>
VORN_AVX2 inline __m256 mixTables (const PlanWeights& m, Table&& table) noexcept
{
    if constexpr (WithFrame && WithLevel)
    {
        const __m256 low = _mm256_add_ps (_mm256_mul_ps (m.corner[0], table (0)), _mm256_mul_ps (m.corner[1], table (1)));
        const __m256 high = _mm256_add_ps (_mm256_mul_ps (m.corner[2], table (2)), _mm256_mul_ps (m.corner[3], table (3)));
        return _mm256_add_ps (low, high);
    }
    else if constexpr (WithFrame)
        return _mm256_add_ps (_mm256_mul_ps (m.oneMinusU, table (0)), _mm256_mul_ps (m.u, table (1)));
    else
        return _mm256_add_ps (_mm256_mul_ps (m.oneMinusW, table (0)), _mm256_mul_ps (m.w, table (2)));
}

// Calls mix (frame, level) with whether frames and levels mix as compile-time constants; at least
// one of them mixes.
template <typename Mix>
VORN_AVX2 inline void withMixing (bool withFrame, bool withLevel, Mix&& mix) noexcept
{
    if (withFrame && withLevel)
        mix (std::true_type {}, std::true_type {});
    else if (withFrame)
        mix (std::true_type {}, std::false_type {});
    else
        mix (std::false_type {}, std::true_type {});
}

// The plan's tables mixed over a span.
template <bool WithFrame, bool WithLevel>
VORN_AVX2 void mixSpanAs (const WavetableReadPlan& plan, int first, int length, float* mixed) noexcept
{
    const float* tables[4] { plan.low0->data(), plan.low1->data(), plan.high0->data(), plan.high1->data() };
    const PlanWeights m = planWeights (plan);
    for (int j = 0; j < length; j += 8)
    {
        const int at = (first + j) & wavetableReaderDetail::indexMask;
        _mm256_store_ps (mixed + j, mixTables<WithFrame, WithLevel> (m, [&] (int k) VORN_AVX2 { return _mm256_loadu_ps (tables[k] + at); }));
    }
}

// The plan's tables mixed at each of count taps (a multiple of 8), and interpolated.
template <bool WithFrame, bool WithLevel>
VORN_AVX2 void mixEachTapAs (const WavetableReadPlan& plan, const std::int32_t* i0, const float* t, int count, float* out) noexcept
{
    const float* tables[4] { plan.low0->data(), plan.low1->data(), plan.high0->data(), plan.high1->data() };
    const PlanWeights m = planWeights (plan);
    const __m256i mask = _mm256_set1_epi32 (wavetableReaderDetail::indexMask), one = _mm256_set1_epi32 (1);
    for (int i = 0; i < count; i += 8)
    {
        const __m256i first = _mm256_load_si256 ((const __m256i*) (i0 + i));
        const __m256i second = _mm256_and_si256 (_mm256_add_epi32 (first, one), mask);
        const __m256 a = mixTables<WithFrame, WithLevel> (m, [&] (int k) VORN_AVX2 { return _mm256_i32gather_ps (tables[k], first, 4); });
        const __m256 b = mixTables<WithFrame, WithLevel> (m, [&] (int k) VORN_AVX2 { return _mm256_i32gather_ps (tables[k], second, 4); });
        _mm256_storeu_ps (out + i, interpolate (a, b, _mm256_load_ps (t + i)));
    }
}

// count taps (a multiple of 8) interpolated in table: with r = (i0 - first) & indexMask,
// (1 - t) table[r] + t table[(r + 1) & nextMask].
VORN_AVX2 void interpolateTaps (const float* table, const std::int32_t* i0, const float* t, int count, int first, int nextMask,
                                float* out) noexcept
{
    const __m256i mask = _mm256_set1_epi32 (wavetableReaderDetail::indexMask), firstLanes = _mm256_set1_epi32 (first);
    const __m256i one = _mm256_set1_epi32 (1), nextLanes = _mm256_set1_epi32 (nextMask);
    for (int i = 0; i < count; i += 8)
    {
        const __m256i r = _mm256_and_si256 (_mm256_sub_epi32 (_mm256_load_si256 ((const __m256i*) (i0 + i)), firstLanes), mask);
        const __m256i next = _mm256_and_si256 (_mm256_add_epi32 (r, one), nextLanes);
        _mm256_storeu_ps (out + i, interpolate (_mm256_i32gather_ps (table, r, 4), _mm256_i32gather_ps (table, next, 4),
                                                _mm256_load_ps (t + i)));
    }
}

// Eight phases' taps in fixed point: a phase plus 1.5 x 2^10 keeps its place in the cycle, rounded
// to 2^-42 of a cycle, in the low 42 bits of the sum, whatever its whole part (the wrap for free):
// the index in bits 32-41 and its fraction in the low 32 bits, whose top 31 bits convert to the float
// weight with one rounding. A weight differs from the scalar one (the exact fraction rounded) only
// where the fraction lies within 2^-32 of a float's rounding point (by one float step), or where it is
// below 2^-7 (by 2^-32 at most). A phase that rounds up to the next cycle reads index 0 at weight 0,
// where the cycle's end interpolates to. outside collects, in its top 12 bits, where a sum's sign and
// exponent are not those of [2^10, 2^11): a phase 2^9 cycles or more from zero, or not a number.
VORN_AVX2 inline void fixedPointTaps (const double* shaped, __m256i& i0, __m256& t, __m256i& outside) noexcept
{
    const Wide offset = set1 (0x1.8p10);
    const __m256 low = _mm256_castpd_ps (_mm256_add_pd (_mm256_loadu_pd (shaped), offset));
    const __m256 high = _mm256_castpd_ps (_mm256_add_pd (_mm256_loadu_pd (shaped + 4), offset));
    // The sums' low and high halves, each in the order 0 1 4 5 2 3 6 7 until the permute.
    const __m256i fraction = _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (low, high, 0x88)), 0xd8);
    const __m256i top = _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (low, high, 0xdd)), 0xd8);
    outside = _mm256_or_si256 (outside, _mm256_xor_si256 (top, _mm256_set1_epi32 (0x40900000)));
    i0 = _mm256_and_si256 (top, _mm256_set1_epi32 (wavetableReaderDetail::indexMask));
    t = _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_srli_epi32 (fraction, 1)), _mm256_set1_ps (0x1p-31f));
}

// The taps of count shaped phases (a multiple of 8) into i0 and t, in fixed point (fixedPointTaps)
// or, where a phase lies outside its range, as eightTaps gives them; returns the lowest and highest
// distance from the first tap, each shifted by half a cycle, (i0 - base + half) & indexMask, so that
// the shorter way round lies in [0, 1024) and the lowest and highest are those of plain ints.
VORN_AVX2 inline void heldRunTaps (const double* shaped, int count, bool rewrap, std::int32_t* i0, float* t, __m256i& lowest,
                                   __m256i& highest) noexcept
{
    const __m256i mask = _mm256_set1_epi32 (wavetableReaderDetail::indexMask), half = _mm256_set1_epi32 (tapSpanDetail::half);
    const auto spread = [&] (auto&& tapsAt) VORN_AVX2
    {
        __m256i first;
        __m256 weight;
        tapsAt (0, first, weight);
        const __m256i shift = _mm256_sub_epi32 (half, _mm256_broadcastd_epi32 (_mm256_castsi256_si128 (first)));
        lowest = half;
        highest = half;
        for (int i = 0;;)
        {
            _mm256_store_si256 ((__m256i*) (i0 + i), first);
            _mm256_store_ps (t + i, weight);
            const __m256i shifted = _mm256_and_si256 (_mm256_add_epi32 (first, shift), mask);
            lowest = _mm256_min_epi32 (lowest, shifted);
            highest = _mm256_max_epi32 (highest, shifted);
            i += 8;
            if (i >= count)
                break;
            tapsAt (i, first, weight);
        }
    };
    __m256i outside = _mm256_setzero_si256();
    spread ([&] (int i, __m256i& first, __m256& weight) VORN_AVX2 { fixedPointTaps (shaped + i, first, weight, outside); });
    if (__builtin_expect (_mm256_testz_si256 (outside, _mm256_set1_epi32 ((int) 0xfff00000u)), 1))
        return;
    spread ([&] (int i, __m256i& first, __m256& weight) VORN_AVX2
    {
        const EightTaps taps = eightTaps (shaped + i, rewrap);
        first = taps.i0;
        weight = taps.t;
    });
}

// The span of taps whose distances from base, each shifted by half a cycle, lie between the lanes'
// lowest and highest (as heldRunTaps gives them).
VORN_AVX2 inline TapSpan spanOfTaps (int base, __m256i lowest, __m256i highest) noexcept
{
    __m128i low = _mm_min_epi32 (_mm256_castsi256_si128 (lowest), _mm256_extracti128_si256 (lowest, 1));
    __m128i high = _mm_max_epi32 (_mm256_castsi256_si128 (highest), _mm256_extracti128_si256 (highest, 1));
    low = _mm_min_epi32 (low, _mm_shuffle_epi32 (low, 0x4e));
    high = _mm_max_epi32 (high, _mm_shuffle_epi32 (high, 0x4e));
    low = _mm_min_epi32 (low, _mm_shuffle_epi32 (low, 0xb1));
    high = _mm_max_epi32 (high, _mm_shuffle_epi32 (high, 0xb1));
    return tapSpan (base, _mm_cvtsi128_si32 (low) - tapSpanDetail::half, _mm_cvtsi128_si32 (high) - tapSpanDetail::half);
}

VORN_AVX2 void readThroughPlan (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped, int count,
                                bool rewrap, float* out) noexcept
{
    // The taps, and how far they spread from the first one either way.
    alignas (32) std::int32_t i0[MovingRunLanes::size];
    alignas (32) float t[MovingRunLanes::size];
    if (count <= 0)
        return;
    __m256i lowest, highest;
    heldRunTaps (shaped, count, rewrap, i0, t, lowest, highest);
    if (! withFrame && ! withLevel)
    {
        interpolateTaps (plan.low0->data(), i0, t, count, 0, wavetableReaderDetail::indexMask, out);
        return;
    }
    const TapSpan span = spanOfTaps (i0[0], lowest, highest);
    if (mixingSpanPays (span, count))
    {
        alignas (32) float mixed[maxTapSpan];
        withMixing (withFrame, withLevel, [&] (auto frame, auto level) VORN_AVX2
                    { mixSpanAs<frame, level> (plan, span.first, span.length, mixed); });
        interpolateTaps (mixed, i0, t, count, span.first, -1, out);
        return;
    }

    // Taps spread too far: the tables mixed at each tap.
    withMixing (withFrame, withLevel, [&] (auto frame, auto level) VORN_AVX2 { mixEachTapAs<frame, level> (plan, i0, t, count, out); });
}
#undef VORN_AVX2
} // namespace avx2Lanes
} // namespace

void readThroughPlanWide256 (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped, int count, bool rewrap,
                             float* out) noexcept
{
    avx2Lanes::readThroughPlan (plan, withFrame, withLevel, shaped, count, rewrap, out);
}

} // namespace vorn
#endif
