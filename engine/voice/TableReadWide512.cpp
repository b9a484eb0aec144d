#include "engine/voice/TableReadWide512.h"
#include "engine/dsp/FloatLanes512.h"

#include "engine/voice/OscillatorRunWide.h"
#include "engine/voice/TapSpan.h"

#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define VORN_TABLE_READ_512 1
#else
 #define VORN_TABLE_READ_512 0
#endif

namespace vorn
{

#if VORN_TABLE_READ_512
namespace
{
namespace avx512Reads
{
// Sixteen floats per instruction, each lane taking the 256-bit read's operations in its order. That
// read multiplies and adds apart, so this target leaves FMA out: nothing here may fuse.
#define VORN_AVX512 __attribute__ ((target ("avx512f,avx512dq,avx512bw,avx512vl,avx2")))

using wavetableReaderDetail::indexMask;

// The lanes of a run of count taps (a multiple of 8) taken sixteen at a time from tap i: all sixteen,
// or the low eight at the run's end.
VORN_AVX512 inline __mmask16 lanesFrom (int i, int count) noexcept
{
    return count - i >= 16 ? (__mmask16) 0xffff : (__mmask16) 0x00ff;
}

// The 256-bit read's fixed-point taps of sixteen phases (the high eight only where highHalf): a phase
// plus 1.5 x 2^10 holds its index in bits 32-41 and its fraction in the low 32 bits; outside collects
// the sums whose sign and exponent are not those of [2^10, 2^11). A phase not loaded counts as 0.
VORN_AVX512 inline void fixedPointTaps (const double* shaped, bool highHalf, __m512i& i0, __m512& t, __m512i& outside) noexcept
{
    const __m512d offset = _mm512_set1_pd (0x1.8p10);
    const __m512i low = _mm512_castpd_si512 (_mm512_add_pd (_mm512_loadu_pd (shaped), offset));
    const __m512i high = _mm512_castpd_si512 (_mm512_add_pd ((highHalf ? _mm512_loadu_pd (shaped + 8) : _mm512_setzero_pd()), offset));
    const __m512i fraction = _mm512_permutex2var_epi32 (low, _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30), high);
    const __m512i top = _mm512_permutex2var_epi32 (low, _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31), high);
    outside = _mm512_or_si512 (outside, _mm512_xor_si512 (top, _mm512_set1_epi32 (0x40900000)));
    i0 = _mm512_and_si512 (top, _mm512_set1_epi32 (indexMask));
    t = _mm512_mul_ps (_mm512_cvtepi32_ps (_mm512_srli_epi32 (fraction, 1)), _mm512_set1_ps (0x1p-31f));
}

// The taps of count shaped phases (a multiple of 8, at most MovingRunLanes::size) into i0 and t, and
// the span they read; false where a phase lies outside the fixed-point range.
VORN_AVX512 inline bool heldRunTaps (const double* shaped, int count, std::int32_t* i0, float* t, TapSpan& span) noexcept
{
    const __m512i mask = _mm512_set1_epi32 (indexMask), half = _mm512_set1_epi32 (tapSpanDetail::half);
    __m512i outside = _mm512_setzero_si512(), lowest = half, highest = half, shift = half;
    for (int i = 0; i < count; i += 16)
    {
        const __mmask16 lanes = lanesFrom (i, count);
        __m512i first;
        __m512 weight;
        fixedPointTaps (shaped + i, lanes == 0xffff, first, weight, outside);
        if (i == 0)
            shift = _mm512_sub_epi32 (half, _mm512_broadcastd_epi32 (_mm512_castsi512_si128 (first)));
        lanes512::store (i0 + i, lanes, first);
        lanes512::store (t + i, lanes, weight);
        // Each tap's distance from the first, shifted by half a cycle (as the 256-bit read's).
        const __m512i shifted = _mm512_and_si512 (_mm512_add_epi32 (first, shift), mask);
        lowest = _mm512_mask_min_epi32 (lowest, lanes, lowest, shifted);
        highest = _mm512_mask_max_epi32 (highest, lanes, highest, shifted);
    }
    if (__builtin_expect (_mm512_test_epi32_mask (outside, _mm512_set1_epi32 ((int) 0xfff00000u)) != 0, 0))
        return false;
    span = tapSpan (i0[0], _mm512_reduce_min_epi32 (lowest) - tapSpanDetail::half,
                    _mm512_reduce_max_epi32 (highest) - tapSpanDetail::half);
    return true;
}

// Sixteen values of table from index at (a multiple of 8), going round the cycle.
VORN_AVX512 inline __m512 sixteenFrom (const float* table, int at) noexcept
{
    at &= indexMask;
    if (at <= Bank::frameSize - 16)
        return _mm512_loadu_ps (table + at);
    return _mm512_insertf32x8 (_mm512_castps256_ps512 (_mm256_loadu_ps (table + at)),
                               _mm256_loadu_ps (table + ((at + 8) & indexMask)), 1);
}

// (1 - t) a + t b, lane by lane.
VORN_AVX512 inline __m512 interpolate (__m512 a, __m512 b, __m512 t) noexcept
{
    return _mm512_add_ps (_mm512_mul_ps (_mm512_sub_ps (_mm512_set1_ps (1.0f), t), a), _mm512_mul_ps (t, b));
}

// A plan's weights in all sixteen lanes, and the products that weigh each table where both frames and
// levels mix (worked out as the 256-bit read's).
struct PlanWeights
{
    __m512 u, oneMinusU, w, oneMinusW;
    __m512 corner[4];
};

VORN_AVX512 inline PlanWeights planWeights (const WavetableReadPlan& plan) noexcept
{
    const float u = plan.u, w = plan.w;
    return { _mm512_set1_ps (u), _mm512_set1_ps (1.0f - u), _mm512_set1_ps (w), _mm512_set1_ps (1.0f - w),
             { _mm512_set1_ps ((1.0f - u) * (1.0f - w)), _mm512_set1_ps (u * (1.0f - w)), _mm512_set1_ps ((1.0f - u) * w),
               _mm512_set1_ps (u * w) } };
}

// The 256-bit read's mixTables on sixteen values of each table, table(k) giving table k's.
template <bool WithFrame, bool WithLevel, typename Table>
VORN_AVX512 inline __m512 mixTables (const PlanWeights& m, Table&& table) noexcept
{
    if constexpr (WithFrame && WithLevel)
    {
        const __m512 low = _mm512_add_ps (_mm512_mul_ps (m.corner[0], table (0)), _mm512_mul_ps (m.corner[1], table (1)));
        const __m512 high = _mm512_add_ps (_mm512_mul_ps (m.corner[2], table (2)), _mm512_mul_ps (m.corner[3], table (3)));
        return _mm512_add_ps (low, high);
    }
    else if constexpr (WithFrame)
        return _mm512_add_ps (_mm512_mul_ps (m.oneMinusU, table (0)), _mm512_mul_ps (m.u, table (1)));
    else
        return _mm512_add_ps (_mm512_mul_ps (m.oneMinusW, table (0)), _mm512_mul_ps (m.w, table (2)));
}

// Calls mix (frame, level) with whether frames and levels mix as compile-time constants; at least one
// of them mixes.
template <typename Mix>
VORN_AVX512 inline void withMixing (bool withFrame, bool withLevel, Mix&& mix) noexcept
{
    if (withFrame && withLevel)
        mix (std::true_type {}, std::true_type {});
    else if (withFrame)
        mix (std::true_type {}, std::false_type {});
    else
        mix (std::false_type {}, std::true_type {});
}

// The four tables of a plan, in mixTables' order.
struct PlanTables
{
    const float* table[4];

    explicit PlanTables (const WavetableReadPlan& plan) noexcept
        : table { plan.low0->data(), plan.low1->data(), plan.high0->data(), plan.high1->data() }
    {
    }
};

// The plan's tables mixed over span, sixteen values per step (up to 8 past its end).
template <bool WithFrame, bool WithLevel>
VORN_AVX512 void mixSpanAs (const WavetableReadPlan& plan, TapSpan span, float* mixed) noexcept
{
    const PlanTables tables (plan);
    const PlanWeights m = planWeights (plan);
    for (int j = 0; j < span.length; j += 16)
        _mm512_store_ps (mixed + j, mixTables<WithFrame, WithLevel> (m, [&] (int k) VORN_AVX512
                                                                     { return sixteenFrom (tables.table[k], span.first + j); }));
}

// Where a span is short enough to sit in registers: up to 32 x Chunks values in 2 x Chunks of them,
// the value at each of sixteen indices picked by permutes (each reading 32 values) and kept where the
// index lies in its 32.
constexpr int longestSpanInRegisters = 128;

template <int Chunks>
VORN_AVX512 inline __m512 valuesAt (const __m512* values, __m512i r) noexcept
{
    __m512 picked = _mm512_permutex2var_ps (values[0], r, values[1]);
    if constexpr (Chunks > 1)
    {
        const __m512i chunk = _mm512_srli_epi32 (r, 5);
        for (int c = 1; c < Chunks; ++c)
            picked = _mm512_mask_mov_ps (picked, _mm512_cmpeq_epi32_mask (chunk, _mm512_set1_epi32 (c)),
                                         _mm512_permutex2var_ps (values[2 * c], r, values[2 * c + 1]));
    }
    return picked;
}

// Calls read (chunks) with the number of 32-value chunks (a compile-time constant) that hold length
// values; false where length is too long for the registers.
template <typename Read>
VORN_AVX512 inline bool withChunks (int length, Read&& read) noexcept
{
    if (length <= 32)
        read (std::integral_constant<int, 1> {});
    else if (length <= 64)
        read (std::integral_constant<int, 2> {});
    else if (length <= longestSpanInRegisters)
        read (std::integral_constant<int, 4> {});
    else
        return false;
    return true;
}

// A span's values in registers: sixteen(j) gives its values from j.
template <int Chunks, typename Sixteen>
VORN_AVX512 inline void loadSpan (int length, Sixteen&& sixteen, __m512* values) noexcept
{
    for (int c = 0; c < 2 * Chunks; ++c)
        values[c] = 16 * c < length ? sixteen (16 * c) : _mm512_setzero_ps();
}

// count taps interpolated in a span held in registers: with r = (i0 - first) & indexMask,
// (1 - t) span[r] + t span[r + 1] (the 256-bit read's interpolateTaps on the span's values).
template <int Chunks>
VORN_AVX512 inline void interpolateInSpan (const __m512* values, const std::int32_t* i0, const float* t, int count, int first,
                                           float* out) noexcept
{
    const __m512i mask = _mm512_set1_epi32 (indexMask), firstLanes = _mm512_set1_epi32 (first), one = _mm512_set1_epi32 (1);
    for (int i = 0; i < count; i += 16)
    {
        const __mmask16 lanes = lanesFrom (i, count);
        const __m512i r = _mm512_and_si512 (_mm512_sub_epi32 (lanes512::load (i0 + i, lanes), firstLanes), mask);
        const __m512 a = valuesAt<Chunks> (values, r), b = valuesAt<Chunks> (values, _mm512_add_epi32 (r, one));
        lanes512::store (out + i, lanes, interpolate (a, b, lanes512::load (t + i, lanes)));
    }
}

// interpolateInSpan of a pair of frames at each tap's frame weight u: a = (1 - u) frame0[r] +
// u frame1[r], b the same at r + 1, then (1 - t) a + t b.
template <int Chunks>
VORN_AVX512 inline void interpolateFramePairsInSpan (const __m512* values0, const __m512* values1, const float* u,
                                                     const std::int32_t* i0, const float* t, int count, int first, float* out) noexcept
{
    const __m512i mask = _mm512_set1_epi32 (indexMask), firstLanes = _mm512_set1_epi32 (first), one = _mm512_set1_epi32 (1);
    for (int i = 0; i < count; i += 16)
    {
        const __mmask16 lanes = lanesFrom (i, count);
        const __m512i r = _mm512_and_si512 (_mm512_sub_epi32 (lanes512::load (i0 + i, lanes), firstLanes), mask);
        const __m512i next = _mm512_add_epi32 (r, one);
        const __m512 weight = lanes512::load (u + i, lanes);
        const __m512 a = interpolate (valuesAt<Chunks> (values0, r), valuesAt<Chunks> (values1, r), weight);
        const __m512 b = interpolate (valuesAt<Chunks> (values0, next), valuesAt<Chunks> (values1, next), weight);
        lanes512::store (out + i, lanes, interpolate (a, b, lanes512::load (t + i, lanes)));
    }
}

// Sixteen values of table gathered at r (those of lanes only).
VORN_AVX512 inline __m512 gatherAt (const float* table, __m512i r, __mmask16 lanes) noexcept
{
    return _mm512_mask_i32gather_ps (_mm512_setzero_ps(), lanes, r, table, 4);
}

// count taps interpolated in table by gathers: with r = (i0 - first) & indexMask,
// (1 - t) table[r] + t table[(r + 1) & nextMask].
VORN_AVX512 void interpolateTaps (const float* table, const std::int32_t* i0, const float* t, int count, int first, int nextMask,
                                  float* out) noexcept
{
    const __m512i mask = _mm512_set1_epi32 (indexMask), firstLanes = _mm512_set1_epi32 (first);
    const __m512i one = _mm512_set1_epi32 (1), nextLanes = _mm512_set1_epi32 (nextMask);
    for (int i = 0; i < count; i += 16)
    {
        const __mmask16 lanes = lanesFrom (i, count);
        const __m512i r = _mm512_and_si512 (_mm512_sub_epi32 (lanes512::load (i0 + i, lanes), firstLanes), mask);
        const __m512i next = _mm512_and_si512 (_mm512_add_epi32 (r, one), nextLanes);
        lanes512::store (out + i, lanes, interpolate (gatherAt (table, r, lanes), gatherAt (table, next, lanes),
                                                            lanes512::load (t + i, lanes)));
    }
}

// interpolateTaps of a pair of frames at each tap's frame weight u, by gathers.
VORN_AVX512 void interpolateFramePairs (const float* frame0, const float* frame1, const float* u, const std::int32_t* i0,
                                        const float* t, int count, int first, int nextMask, float* out) noexcept
{
    const __m512i mask = _mm512_set1_epi32 (indexMask), firstLanes = _mm512_set1_epi32 (first);
    const __m512i one = _mm512_set1_epi32 (1), nextLanes = _mm512_set1_epi32 (nextMask);
    for (int i = 0; i < count; i += 16)
    {
        const __mmask16 lanes = lanesFrom (i, count);
        const __m512i r = _mm512_and_si512 (_mm512_sub_epi32 (lanes512::load (i0 + i, lanes), firstLanes), mask);
        const __m512i next = _mm512_and_si512 (_mm512_add_epi32 (r, one), nextLanes);
        const __m512 weight = lanes512::load (u + i, lanes);
        const auto frames = [&] (__m512i at) VORN_AVX512
        { return interpolate (gatherAt (frame0, at, lanes), gatherAt (frame1, at, lanes), weight); };
        lanes512::store (out + i, lanes, interpolate (frames (r), frames (next), lanes512::load (t + i, lanes)));
    }
}

// The plan's tables mixed at each of count taps by gathers, and interpolated.
template <bool WithFrame, bool WithLevel>
VORN_AVX512 void mixEachTapAs (const WavetableReadPlan& plan, const std::int32_t* i0, const float* t, int count, float* out) noexcept
{
    const PlanTables tables (plan);
    const PlanWeights m = planWeights (plan);
    const __m512i mask = _mm512_set1_epi32 (indexMask), one = _mm512_set1_epi32 (1);
    for (int i = 0; i < count; i += 16)
    {
        const __mmask16 lanes = lanesFrom (i, count);
        const __m512i first = lanes512::load (i0 + i, lanes);
        const __m512i second = _mm512_and_si512 (_mm512_add_epi32 (first, one), mask);
        const __m512 a = mixTables<WithFrame, WithLevel> (m, [&] (int k) VORN_AVX512 { return gatherAt (tables.table[k], first, lanes); });
        const __m512 b = mixTables<WithFrame, WithLevel> (m, [&] (int k) VORN_AVX512 { return gatherAt (tables.table[k], second, lanes); });
        lanes512::store (out + i, lanes, interpolate (a, b, lanes512::load (t + i, lanes)));
    }
}

// Whether mixing a plan's tables once over span pays against mixing them at each of count taps. Each
// mixed value is the one a tap's own mix gives, so either way reads the same bits; the choice is only
// of speed. Sixteen values a step make the span's mix half as dear as the 256-bit read's, while the
// gathers at each tap (up to eight a tap) are no cheaper. In a small measure the span paid up to
// about 28 values a tap, but in a whole render the tables are often out of the nearest cache and the
// mix over a whole cycle costs more: 8 a tap gave the faster render.
inline bool mixingSpanPays512 (TapSpan span, int count) noexcept
{
    return span.length <= 8 * count + 16;
}

VORN_AVX512 WideRead512 readThroughPlan (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped,
                                         int count, float* out) noexcept
{
    alignas (64) std::int32_t i0[MovingRunLanes::size];
    alignas (64) float t[MovingRunLanes::size];
    if (count <= 0)
        return WideRead512::read;
    TapSpan span;
    if (! heldRunTaps (shaped, count, i0, t, span))
        return WideRead512::outsideFixedPoint;
    if (! withFrame && ! withLevel)
    {
        const float* table = plan.low0->data();
        if (! withChunks (span.length, [&] (auto chunks) VORN_AVX512
                          {
                              __m512 values[2 * chunks];
                              loadSpan<chunks> (span.length, [&] (int j) VORN_AVX512 { return sixteenFrom (table, span.first + j); }, values);
                              interpolateInSpan<chunks> (values, i0, t, count, span.first, out);
                          }))
            interpolateTaps (table, i0, t, count, 0, indexMask, out);
        return WideRead512::read;
    }
    if (mixingSpanPays512 (span, count))
    {
        const bool inRegisters = withChunks (span.length, [&] (auto chunks) VORN_AVX512
        {
            withMixing (withFrame, withLevel, [&] (auto frame, auto level) VORN_AVX512
            {
                const PlanTables tables (plan);
                const PlanWeights m = planWeights (plan);
                __m512 values[2 * chunks];
                loadSpan<chunks> (span.length, [&] (int j) VORN_AVX512
                {
                    return mixTables<frame, level> (m, [&] (int k) VORN_AVX512 { return sixteenFrom (tables.table[k], span.first + j); });
                }, values);
                interpolateInSpan<chunks> (values, i0, t, count, span.first, out);
            });
        });
        if (! inRegisters)
        {
            alignas (64) float mixed[maxTapSpan + 8];
            withMixing (withFrame, withLevel, [&] (auto frame, auto level) VORN_AVX512 { mixSpanAs<frame, level> (plan, span, mixed); });
            interpolateTaps (mixed, i0, t, count, span.first, -1, out);
        }
        return WideRead512::read;
    }
    withMixing (withFrame, withLevel, [&] (auto frame, auto level) VORN_AVX512 { mixEachTapAs<frame, level> (plan, i0, t, count, out); });
    return WideRead512::read;
}

VORN_AVX512 WideRead512 readMovingFrameWeights (const WavetableReadPlan& plan, const float* u, int count, const double* shaped,
                                                bool fastPath, float* out) noexcept
{
    alignas (64) std::int32_t i0[MovingRunLanes::size];
    alignas (64) float t[MovingRunLanes::size];
    if (count <= 0)
        return WideRead512::read;
    TapSpan span;
    if (! heldRunTaps (shaped, count, i0, t, span))
        return WideRead512::outsideFixedPoint;
    if (fastPath && plan.w == 0.0f)
    {
        // The upper level left out: the lower level's frames as they stand.
        const float* frame0 = plan.low0->data();
        const float* frame1 = plan.low1->data();
        if (! withChunks (span.length, [&] (auto chunks) VORN_AVX512
                          {
                              __m512 values0[2 * chunks], values1[2 * chunks];
                              loadSpan<chunks> (span.length, [&] (int j) VORN_AVX512 { return sixteenFrom (frame0, span.first + j); }, values0);
                              loadSpan<chunks> (span.length, [&] (int j) VORN_AVX512 { return sixteenFrom (frame1, span.first + j); }, values1);
                              interpolateFramePairsInSpan<chunks> (values0, values1, u, i0, t, count, span.first, out);
                          }))
            interpolateFramePairs (frame0, frame1, u, i0, t, count, 0, indexMask, out);
        return WideRead512::read;
    }
    if (! mixingSpanPays (span, count))
        return WideRead512::spreadTooFar;
    // Each frame's levels mixed over the span (the second frame's as the first's of a plan with the
    // frames swapped).
    WavetableReadPlan second = plan;
    second.low0 = plan.low1;
    second.high0 = plan.high1;
    if (! withChunks (span.length, [&] (auto chunks) VORN_AVX512
                      {
                          const PlanWeights m = planWeights (plan);
                          const PlanTables tables0 (plan), tables1 (second);
                          __m512 values0[2 * chunks], values1[2 * chunks];
                          const auto levelsOf = [&] (const PlanTables& tables) VORN_AVX512
                          {
                              return [&] (int j) VORN_AVX512
                              {
                                  return mixTables<false, true> (m, [&] (int k) VORN_AVX512 { return sixteenFrom (tables.table[k], span.first + j); });
                              };
                          };
                          loadSpan<chunks> (span.length, levelsOf (tables0), values0);
                          loadSpan<chunks> (span.length, levelsOf (tables1), values1);
                          interpolateFramePairsInSpan<chunks> (values0, values1, u, i0, t, count, span.first, out);
                      }))
    {
        alignas (64) float mixed0[maxTapSpan + 8], mixed1[maxTapSpan + 8];
        mixSpanAs<false, true> (plan, span, mixed0);
        mixSpanAs<false, true> (second, span, mixed1);
        interpolateFramePairs (mixed0, mixed1, u, i0, t, count, span.first, -1, out);
    }
    return WideRead512::read;
}
#undef VORN_AVX512
} // namespace avx512Reads
} // namespace

WideRead512 readThroughPlanWide512 (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped,
                                    int count, float* out) noexcept
{
    return avx512Reads::readThroughPlan (plan, withFrame, withLevel, shaped, count, out);
}

WideRead512 readMovingFrameWeightsWide512 (const WavetableReadPlan& plan, const float* u, int count, const double* shaped,
                                           bool fastPath, float* out) noexcept
{
    return avx512Reads::readMovingFrameWeights (plan, u, count, shaped, fastPath, out);
}
#else
WideRead512 readThroughPlanWide512 (const WavetableReadPlan&, bool, bool, const double*, int, float*) noexcept
{
    return WideRead512::outsideFixedPoint;
}

WideRead512 readMovingFrameWeightsWide512 (const WavetableReadPlan&, const float*, int, const double*, bool, float*) noexcept
{
    return WideRead512::outsideFixedPoint;
}
#endif

} // namespace vorn
