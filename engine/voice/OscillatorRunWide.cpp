#include "engine/voice/OscillatorRunWide.h"

#include "engine/dsp/MathConstants.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseChains.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/PhaseShapingKernels.h"
#include "engine/voice/TableReadWide512.h"
#include "engine/voice/TapSpan.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define VORN_WIDE_RUN 1
#else
 #define VORN_WIDE_RUN 0
#endif

namespace vorn
{

#if VORN_WIDE_RUN
namespace
{
namespace avx2Lanes
{
// Four doubles per instruction: wrapPhase as PhaseLanes takes it, operation for operation, so that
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

// What a held run adds to its phases (HeldPhaseAdditions), the parts it has fixed for the loops, lane
// by lane in the scalar expression's order: the product first, then the offset.
template <bool X, bool Amounts, bool Offsets>
struct AddedParts
{
    const float* x;
    const float* amounts;
    float amount;
    const float* offsets;

    VORN_AVX2 Wide operator() (Wide p, int j) const noexcept
    {
        if constexpr (X)
        {
            const __m128 a = Amounts ? _mm_loadu_ps (amounts + j) : _mm_set1_ps (amount);
            p = _mm256_add_pd (p, _mm256_cvtps_pd (_mm_mul_ps (_mm_loadu_ps (x + j), a)));
        }
        if constexpr (Offsets)
            p = _mm256_add_pd (p, _mm256_cvtps_pd (_mm_loadu_ps (offsets + j)));
        return p;
    }

    double operator() (double p, int j) const noexcept
    {
        if constexpr (X)
            p = p + (double) (x[j] * (Amounts ? amounts[j] : amount));
        if constexpr (Offsets)
            p = p + (double) offsets[j];
        return p;
    }
};

using NothingAdded = AddedParts<false, false, false>;

// f called with the parts of added that it has.
template <typename F>
void withAddedParts (const HeldPhaseAdditions& added, F&& f) noexcept
{
    const auto call = [&] (auto x, auto amounts, auto offsets)
    {
        f (AddedParts<decltype (x)::value, decltype (amounts)::value, decltype (offsets)::value> { added.x, added.amounts,
                                                                                                  added.amount, added.offsets });
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (added.x == nullptr)
        added.offsets != nullptr ? call (No {}, No {}, Yes {}) : call (No {}, No {}, No {});
    else if (added.amounts != nullptr)
        added.offsets != nullptr ? call (Yes {}, Yes {}, Yes {}) : call (Yes {}, Yes {}, No {});
    else
        added.offsets != nullptr ? call (Yes {}, No {}, Yes {}) : call (Yes {}, No {}, No {});
}

// heldPhases four per instruction: the same operations in each lane, so the same values; then the
// additions.
template <typename Added>
VORN_AVX2 void heldPhasesFour (double phase, double step, int n, Added withAdditions, double* before) noexcept
{
    const Wide start = set1 (phase), increment = set1 (step);
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const Wide x = _mm256_add_pd (start, _mm256_mul_pd (_mm256_loadu_pd (phaseChainsDetail::stepCounts + j), increment));
        _mm256_storeu_pd (before + j, withAdditions (_mm256_sub_pd (x, _mm256_cvtepi32_pd (_mm256_cvttpd_epi32 (x))), j));
    }
    for (; j < n; ++j)
        before[j] = withAdditions (heldPhaseAt (phase, step, j), j);
}

// heldPhasesFour with the cycle ends: bit j set where the whole part of phase + (j + 1) step exceeds
// that of phase + j step (with a start in [0, 1) and a step in [0, 0.5), exactly where the next phase
// is smaller), that is where phase + (j + 1) step, worked out as its lane does, reaches the whole part
// after phase + j step's; all in the lanes' double arithmetic. The ends are those of the phases
// without the additions.
template <typename Added>
VORN_AVX2 std::uint64_t heldPhasesAndEndsFour (double phase, double step, int n, Added withAdditions, double* before) noexcept
{
    const Wide start = set1 (phase), increment = set1 (step), one = set1 (1.0);
    const auto at = [&] (int j) VORN_AVX2
    {
        return _mm256_add_pd (start, _mm256_mul_pd (_mm256_loadu_pd (phaseChainsDetail::stepCounts + j), increment));
    };
    int j = 0;
    if (phase + phaseChainsDetail::stepCounts[n] * step < 1.0)
    {
        // The phase after the run's last step, worked out as its lane would, is below 1: so is every
        // phase before it (each lane's value grows with j), so no whole part is above 0 and no step
        // ends a cycle.
        for (; j + 4 <= n; j += 4)
            _mm256_storeu_pd (before + j, withAdditions (at (j), j));
        for (; j < n; ++j)
            before[j] = withAdditions (phase + (double) j * step, j);
        return 0;
    }
    std::uint64_t ends = 0;
    for (; j + 4 <= n; j += 4)
    {
        const Wide x = at (j);
        const Wide whole = _mm256_round_pd (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        _mm256_storeu_pd (before + j, withAdditions (_mm256_sub_pd (x, whole), j));
        const Wide next = at (j + 1);
        ends |= (std::uint64_t) _mm256_movemask_pd (_mm256_cmp_pd (next, _mm256_add_pd (whole, one), _CMP_GE_OQ)) << j;
    }
    for (; j < n; ++j)
    {
        const double x = phase + (double) j * step;
        const double whole = (double) (std::int32_t) x;
        before[j] = withAdditions (x - whole, j);
        ends |= (std::uint64_t) (phase + (double) (j + 1) * step >= whole + 1.0 ? 1 : 0) << j;
    }
    return ends;
}

// Eight sub-samples' taps in fixed point (fixedPointTaps: the wrap with them, each weight one float
// step from the scalar one at most), or as eightTaps gives them where a phase lies outside the
// fixed-point range.
VORN_AVX2 inline EightTaps movingTaps (const double* shaped, bool rewrap) noexcept
{
    __m256i i0, outside = _mm256_setzero_si256();
    __m256 t;
    fixedPointTaps (shaped, i0, t, outside);
    if (__builtin_expect (! _mm256_testz_si256 (outside, _mm256_set1_epi32 ((int) 0xfff00000u)), 0))
        return eightTaps (shaped, rewrap);
    const __m256i i1 = _mm256_and_si256 (_mm256_add_epi32 (i0, _mm256_set1_epi32 (1)), _mm256_set1_epi32 (wavetableReaderDetail::indexMask));
    return { i0, i1, t, _mm256_sub_ps (_mm256_set1_ps (1.0f), t) };
}

VORN_AVX2 inline __attribute__ ((always_inline)) void readMovingEight (const float* levels, const MovingRunLanes& lanes, int first,
                                                                        const double* shaped, bool rewrap, bool fastPath, float* out) noexcept
{
    const EightTaps taps = movingTaps (shaped, rewrap);
    __m256i offsets[4];
    for (int k = 0; k < 4; ++k)
        offsets[k] = _mm256_loadu_si256 ((const __m256i*) (lanes.tables[k] + first));
    const auto table = [&] (int k, __m256i i) VORN_AVX2
    { return _mm256_i32gather_ps (levels + lanes.levelOffsets[k / 2], _mm256_add_epi32 (offsets[k], i), 4); };

    // The lanes that mix frames and levels: all of them, or on the fast path those of non-zero weight
    // (a NaN weight mixes, as the scalar comparison does).
    const __m256 u = _mm256_loadu_ps (lanes.u + first);
    const __m256 w = _mm256_loadu_ps (lanes.w + first);
    const __m256 allLanes = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));
    const __m256 frameLanes = fastPath ? _mm256_cmp_ps (u, _mm256_setzero_ps(), _CMP_NEQ_UQ) : allLanes;
    const __m256 levelLanes = fastPath ? _mm256_cmp_ps (w, _mm256_setzero_ps(), _CMP_NEQ_UQ) : allLanes;
    const bool anyFrame = _mm256_movemask_ps (frameLanes) != 0;
    const bool anyLevel = _mm256_movemask_ps (levelLanes) != 0;
    const __m256 a = mixTablesAt (table, taps.i0, u, w, frameLanes, anyFrame, levelLanes, anyLevel);
    const __m256 b = mixTablesAt (table, taps.i1, u, w, frameLanes, anyFrame, levelLanes, anyLevel);
    _mm256_storeu_ps (out, interpolate (a, b, taps.t));
}
// readMovingEight over the first count sub-samples (a multiple of 8), in one call.
VORN_AVX2 void readMovingEights (const float* levels, const MovingRunLanes& lanes, int count, const double* shaped, bool rewrap,
                                 bool fastPath, float* out) noexcept
{
    for (int i = 0; i + 8 <= count; i += 8)
        readMovingEight (levels, lanes, i, shaped + i, rewrap, fastPath, out + i);
}

// count taps (a multiple of 8) read from a pair of frames at each sub-sample's frame weight u: with
// r = (i0 - first) & indexMask, a = (1 - u) frame0[r] + u frame1[r], b the same at (r + 1) & nextMask,
// then (1 - t) a + t b.
VORN_AVX2 void interpolateFramePairs (const float* frame0, const float* frame1, const float* u, const std::int32_t* i0,
                                      const float* t, int count, int first, int nextMask, float* out) noexcept
{
    const __m256i mask = _mm256_set1_epi32 (wavetableReaderDetail::indexMask), firstLanes = _mm256_set1_epi32 (first);
    const __m256i one = _mm256_set1_epi32 (1), nextLanes = _mm256_set1_epi32 (nextMask);
    for (int i = 0; i < count; i += 8)
    {
        const __m256i r = _mm256_and_si256 (_mm256_sub_epi32 (_mm256_load_si256 ((const __m256i*) (i0 + i)), firstLanes), mask);
        const __m256i next = _mm256_and_si256 (_mm256_add_epi32 (r, one), nextLanes);
        const __m256 weight = _mm256_loadu_ps (u + i);
        const auto frames = [&] (__m256i at) VORN_AVX2
        { return interpolate (_mm256_i32gather_ps (frame0, at, 4), _mm256_i32gather_ps (frame1, at, 4), weight); };
        _mm256_storeu_ps (out + i, interpolate (frames (r), frames (next), _mm256_load_ps (t + i)));
    }
}

// The reads of count moving sub-samples (a multiple of 8, at most 64) through the four tables of
// plan at its level weight, each at its own frame weight u: the levels mixed once over the taps'
// span, then each sub-sample's frames mixed at its taps (two gathers a tap, not four). False (nothing
// read) where the taps spread too far for the span to pay. Flattened, so that the held read keeps the
// taps inlined as its only caller.
VORN_AVX2 __attribute__ ((flatten)) bool readMovingFrameWeights (const WavetableReadPlan& plan, const float* u, int count, const double* shaped, bool rewrap,
                                       bool fastPath, float* out) noexcept
{
    alignas (32) std::int32_t i0[MovingRunLanes::size];
    alignas (32) float t[MovingRunLanes::size];
    if (count <= 0)
        return true;
    __m256i lowest, highest;
    heldRunTaps (shaped, count, rewrap, i0, t, lowest, highest);
    if (fastPath && plan.w == 0.0f)
    {
        // The upper level left out: the lower level's frames as they stand.
        interpolateFramePairs (plan.low0->data(), plan.low1->data(), u, i0, t, count, 0, wavetableReaderDetail::indexMask, out);
        return true;
    }
    const TapSpan span = spanOfTaps (i0[0], lowest, highest);
    if (! mixingSpanPays (span, count))
        return false;
    alignas (32) float mixed0[maxTapSpan], mixed1[maxTapSpan];
    WavetableReadPlan second = plan;
    second.low0 = plan.low1;
    second.high0 = plan.high1;
    mixSpanAs<false, true> (plan, span.first, span.length, mixed0);
    mixSpanAs<false, true> (second, span.first, span.length, mixed1);
    interpolateFramePairs (mixed0, mixed1, u, i0, t, count, span.first, -1, out);
    return true;
}
#undef VORN_AVX2

} // namespace avx2Lanes
} // namespace

void readThroughPlanWide (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped, int count,
                          bool rewrap, float* out) noexcept
{
    if (takesAtLeast (InstructionLevel::avx512) && readThroughPlanWide512 (plan, withFrame, withLevel, shaped, count, out) == WideRead512::read)
        return;
    avx2Lanes::readThroughPlan (plan, withFrame, withLevel, shaped, count, rewrap, out);
}

void heldPhasesWide (double phase, double step, int n, double* before) noexcept
{
    avx2Lanes::heldPhasesFour (phase, step, n, avx2Lanes::NothingAdded {}, before);
}

void heldPhasesAddedWide (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept
{
    avx2Lanes::withAddedParts (added, [&] (auto parts) { avx2Lanes::heldPhasesFour (phase, step, n, parts, before); });
}

std::uint64_t heldPhasesAndEndsWide (double phase, double step, int n, double* before) noexcept
{
    return avx2Lanes::heldPhasesAndEndsFour (phase, step, n, avx2Lanes::NothingAdded {}, before);
}

std::uint64_t heldPhasesAndEndsAddedWide (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept
{
    std::uint64_t ends = 0;
    avx2Lanes::withAddedParts (added, [&] (auto parts) { ends = avx2Lanes::heldPhasesAndEndsFour (phase, step, n, parts, before); });
    return ends;
}

void cycleSinesWide (const double* phases, int count, float* out) noexcept
{
    phaseShapingKernels().taken().cycleSines (phases, count, out);
}

void readMovingEightsWide (const float* levels, const MovingRunLanes& lanes, int count, const double* shaped, bool rewrap,
                           bool fastPath, float* out) noexcept
{
    avx2Lanes::readMovingEights (levels, lanes, count, shaped, rewrap, fastPath, out);
}

bool readMovingFrameWeightsWide (const WavetableReadPlan& plan, const float* u, int count, const double* shaped, bool rewrap,
                                 bool fastPath, float* out) noexcept
{
    if (takesAtLeast (InstructionLevel::avx512))
    {
        const WideRead512 read = readMovingFrameWeightsWide512 (plan, u, count, shaped, fastPath, out);
        if (read != WideRead512::outsideFixedPoint)
            return read == WideRead512::read;
    }
    return avx2Lanes::readMovingFrameWeights (plan, u, count, shaped, rewrap, fastPath, out);
}
#else
void readMovingEightsWide (const float*, const MovingRunLanes&, int, const double*, bool, bool, float*) noexcept {}
bool readMovingFrameWeightsWide (const WavetableReadPlan&, const float*, int, const double*, bool, bool, float*) noexcept { return false; }
void cycleSinesWide (const double*, int, float*) noexcept {}
void readThroughPlanWide (const WavetableReadPlan&, bool, bool, const double*, int, bool, float*) noexcept {}
void heldPhasesWide (double, double, int, double*) noexcept {}
void heldPhasesAddedWide (double, double, int, const HeldPhaseAdditions&, double*) noexcept {}
std::uint64_t heldPhasesAndEndsWide (double, double, int, double*) noexcept { return 0; }
std::uint64_t heldPhasesAndEndsAddedWide (double, double, int, const HeldPhaseAdditions&, double*) noexcept { return 0; }
#endif

} // namespace vorn
