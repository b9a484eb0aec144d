#pragma once

// The lane vocabulary at 512 bits (AVX-512 F, DQ, BW, VL): eight doubles or sixteen floats per register,
// the operations of Lanes256.h under the same names. Masks are mask registers here (bit i for lane i).
#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

 #include "engine/dsp/lanes/Lanes128.h"

 #include <cstddef>
 #include <cstdint>

namespace vorn::lanes::w512
{
 #define VORN_W512 __attribute__ ((target ("avx512f,avx512dq,avx512bw,avx512vl,avx2,fma"), always_inline)) inline

using Doubles = __m512d;     // eight doubles
using Floats = __m512;       // sixteen floats
using HalfFloats = __m256;   // as many floats as Doubles has doubles
using Int32s = __m512i;      // sixteen 32-bit integers (one per float)
using Int64s = __m512i;      // eight 64-bit integers (one per double)
using DoubleMask = __mmask8;
using FloatMask = __mmask16;
constexpr int doubleCount = 8;
constexpr int floatCount = 16;

// Making values.
VORN_W512 Doubles broadcast (double x) noexcept { return _mm512_set1_pd (x); }
VORN_W512 Floats broadcast (float x) noexcept { return _mm512_set1_ps (x); }
VORN_W512 Int32s broadcast32 (std::int32_t x) noexcept { return _mm512_set1_epi32 (x); }
VORN_W512 Int64s broadcast64 (std::int64_t x) noexcept { return _mm512_set1_epi64 (x); }
VORN_W512 Doubles zeroDoubles() noexcept { return _mm512_setzero_pd(); }
VORN_W512 Floats zeroFloats() noexcept { return _mm512_setzero_ps(); }

// Memory (unaligned). loadFirst and storeFirst take lanes 0..n-1 only (n below the lane count); the
// lanes beyond n load as 0 and are left unchanged in memory.
VORN_W512 Doubles load (const double* p) noexcept { return _mm512_loadu_pd (p); }
VORN_W512 Floats load (const float* p) noexcept { return _mm512_loadu_ps (p); }
VORN_W512 HalfFloats loadHalf (const float* p) noexcept { return _mm256_loadu_ps (p); }
VORN_W512 Int32s load (const std::int32_t* p) noexcept { return _mm512_loadu_si512 (p); }
VORN_W512 void store (double* p, Doubles v) noexcept { _mm512_storeu_pd (p, v); }
VORN_W512 void store (float* p, Floats v) noexcept { _mm512_storeu_ps (p, v); }
VORN_W512 void storeHalf (float* p, HalfFloats v) noexcept { _mm256_storeu_ps (p, v); }
VORN_W512 void store (std::int32_t* p, Int32s v) noexcept { _mm512_storeu_si512 (p, v); }
VORN_W512 Doubles loadFirst (const double* p, int n) noexcept { return _mm512_maskz_loadu_pd ((__mmask8) ((1u << n) - 1u), p); }
VORN_W512 Floats loadFirst (const float* p, int n) noexcept { return _mm512_maskz_loadu_ps ((__mmask16) ((1u << n) - 1u), p); }
VORN_W512 void storeFirst (double* p, int n, Doubles v) noexcept { _mm512_mask_storeu_pd (p, (__mmask8) ((1u << n) - 1u), v); }
VORN_W512 void storeFirst (float* p, int n, Floats v) noexcept { _mm512_mask_storeu_ps (p, (__mmask16) ((1u << n) - 1u), v); }
// Floats at base[index] per lane (indices in range).
VORN_W512 Floats gather (const float* base, Int32s index) noexcept { return _mm512_i32gather_ps (index, base, 4); }
// Floats at base[index] (at) and at base[index + 1] (next) per lane (both in range).
VORN_W512 void gatherPair (const float* base, Int32s index, Floats& at, Floats& next) noexcept
{
    at = gather (base, index);
    next = gather (base + 1, index);
}

// Arithmetic.
VORN_W512 Doubles add (Doubles a, Doubles b) noexcept { return _mm512_add_pd (a, b); }
VORN_W512 Doubles sub (Doubles a, Doubles b) noexcept { return _mm512_sub_pd (a, b); }
VORN_W512 Doubles mul (Doubles a, Doubles b) noexcept { return _mm512_mul_pd (a, b); }
VORN_W512 Doubles div (Doubles a, Doubles b) noexcept { return _mm512_div_pd (a, b); }
VORN_W512 Doubles min (Doubles a, Doubles b) noexcept { return _mm512_min_pd (a, b); }
VORN_W512 Doubles max (Doubles a, Doubles b) noexcept { return _mm512_max_pd (a, b); }
VORN_W512 Doubles sqrt (Doubles a) noexcept { return _mm512_sqrt_pd (a); }
VORN_W512 Floats add (Floats a, Floats b) noexcept { return _mm512_add_ps (a, b); }
VORN_W512 Floats sub (Floats a, Floats b) noexcept { return _mm512_sub_ps (a, b); }
VORN_W512 Floats mul (Floats a, Floats b) noexcept { return _mm512_mul_ps (a, b); }
VORN_W512 Floats div (Floats a, Floats b) noexcept { return _mm512_div_ps (a, b); }
VORN_W512 Floats min (Floats a, Floats b) noexcept { return _mm512_min_ps (a, b); }
VORN_W512 Floats max (Floats a, Floats b) noexcept { return _mm512_max_ps (a, b); }
VORN_W512 Floats sqrt (Floats a) noexcept { return _mm512_sqrt_ps (a); }

// Bits of values: a & b, a | b, a ^ b, a & ~b.
VORN_W512 Doubles bitAnd (Doubles a, Doubles b) noexcept { return _mm512_and_pd (a, b); }
VORN_W512 Doubles bitOr (Doubles a, Doubles b) noexcept { return _mm512_or_pd (a, b); }
VORN_W512 Doubles bitXor (Doubles a, Doubles b) noexcept { return _mm512_xor_pd (a, b); }
VORN_W512 Doubles andNot (Doubles a, Doubles b) noexcept { return _mm512_andnot_pd (b, a); }
VORN_W512 Floats bitAnd (Floats a, Floats b) noexcept { return _mm512_and_ps (a, b); }
VORN_W512 Floats bitOr (Floats a, Floats b) noexcept { return _mm512_or_ps (a, b); }
VORN_W512 Floats bitXor (Floats a, Floats b) noexcept { return _mm512_xor_ps (a, b); }
VORN_W512 Floats andNot (Floats a, Floats b) noexcept { return _mm512_andnot_ps (b, a); }
VORN_W512 Doubles abs (Doubles a) noexcept { return andNot (a, broadcast (-0.0)); }
VORN_W512 Floats abs (Floats a) noexcept { return andNot (a, broadcast (-0.0f)); }

// Comparisons (ordered: a NaN lane is never taken) and masks.
VORN_W512 DoubleMask less (Doubles a, Doubles b) noexcept { return _mm512_cmp_pd_mask (a, b, _CMP_LT_OQ); }
VORN_W512 DoubleMask lessOrEqual (Doubles a, Doubles b) noexcept { return _mm512_cmp_pd_mask (a, b, _CMP_LE_OQ); }
VORN_W512 DoubleMask greater (Doubles a, Doubles b) noexcept { return _mm512_cmp_pd_mask (a, b, _CMP_GT_OQ); }
VORN_W512 DoubleMask greaterOrEqual (Doubles a, Doubles b) noexcept { return _mm512_cmp_pd_mask (a, b, _CMP_GE_OQ); }
VORN_W512 DoubleMask equal (Doubles a, Doubles b) noexcept { return _mm512_cmp_pd_mask (a, b, _CMP_EQ_OQ); }
VORN_W512 FloatMask less (Floats a, Floats b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_LT_OQ); }
VORN_W512 FloatMask lessOrEqual (Floats a, Floats b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_LE_OQ); }
VORN_W512 FloatMask greater (Floats a, Floats b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_GT_OQ); }
VORN_W512 FloatMask greaterOrEqual (Floats a, Floats b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_GE_OQ); }
VORN_W512 FloatMask equal (Floats a, Floats b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_EQ_OQ); }
VORN_W512 DoubleMask both (DoubleMask a, DoubleMask b) noexcept { return (DoubleMask) (a & b); }
VORN_W512 DoubleMask either (DoubleMask a, DoubleMask b) noexcept { return (DoubleMask) (a | b); }
VORN_W512 DoubleMask butNot (DoubleMask a, DoubleMask b) noexcept { return (DoubleMask) (a & ~b); }
VORN_W512 FloatMask both (FloatMask a, FloatMask b) noexcept { return (FloatMask) (a & b); }
VORN_W512 FloatMask either (FloatMask a, FloatMask b) noexcept { return (FloatMask) (a | b); }
VORN_W512 FloatMask butNot (FloatMask a, FloatMask b) noexcept { return (FloatMask) (a & ~b); }
// Lane i of mask as bit i.
VORN_W512 int laneBits (DoubleMask m) noexcept { return (int) m; }
VORN_W512 int laneBits (FloatMask m) noexcept { return (int) m; }
VORN_W512 bool allLanes (DoubleMask m) noexcept { return m == (DoubleMask) 0xff; }
VORN_W512 bool allLanes (FloatMask m) noexcept { return m == (FloatMask) 0xffff; }
VORN_W512 bool anyLane (DoubleMask m) noexcept { return m != 0; }
VORN_W512 bool anyLane (FloatMask m) noexcept { return m != 0; }
// a where the mask is set, else b; keepWhere: v where set, else 0.
VORN_W512 Doubles select (DoubleMask m, Doubles a, Doubles b) noexcept { return _mm512_mask_blend_pd (m, b, a); }
VORN_W512 Floats select (FloatMask m, Floats a, Floats b) noexcept { return _mm512_mask_blend_ps (m, b, a); }
VORN_W512 Doubles keepWhere (DoubleMask m, Doubles v) noexcept { return _mm512_maskz_mov_pd (m, v); }
VORN_W512 Floats keepWhere (FloatMask m, Floats v) noexcept { return _mm512_maskz_mov_ps (m, v); }

// Rounding: x rounded to an integer (ties to even) by adding and taking away 1.5 x 2^52 (exact for
// |x| < 2^51, the same bits at every width), and floor (exact for every x).
VORN_W512 Doubles roundByShift (Doubles x) noexcept
{
    const Doubles shift = broadcast (0x1.8p52);
    return sub (add (x, shift), shift);
}
VORN_W512 Doubles floor (Doubles x) noexcept { return _mm512_roundscale_pd (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
VORN_W512 Floats floor (Floats x) noexcept { return _mm512_roundscale_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }

// Conversions: floats to doubles and back (rounded to nearest), floats to and from 32-bit integers
// (toInt32s truncates toward zero).
VORN_W512 Doubles widen (HalfFloats x) noexcept { return _mm512_cvtps_pd (x); }
VORN_W512 HalfFloats narrow (Doubles x) noexcept { return _mm512_cvtpd_ps (x); }
VORN_W512 Floats toFloats (Int32s x) noexcept { return _mm512_cvtepi32_ps (x); }
VORN_W512 Int32s toInt32s (Floats x) noexcept { return _mm512_cvttps_epi32 (x); }
VORN_W512 Floats joinHalves (HalfFloats low, HalfFloats high) noexcept { return _mm512_insertf32x8 (_mm512_castps256_ps512 (low), high, 1); }
VORN_W512 HalfFloats lowHalf (Floats x) noexcept { return _mm512_castps512_ps256 (x); }
VORN_W512 HalfFloats highHalf (Floats x) noexcept { return _mm512_extractf32x8_ps (x, 1); }

// The bits of doubles as 64-bit integers and back, and the integer operations the approximations take.
VORN_W512 Int64s bitsOf (Doubles x) noexcept { return _mm512_castpd_si512 (x); }
VORN_W512 Doubles doublesOf (Int64s x) noexcept { return _mm512_castsi512_pd (x); }
VORN_W512 Int32s bitsOf (Floats x) noexcept { return _mm512_castps_si512 (x); }
VORN_W512 Floats floatsOf (Int32s x) noexcept { return _mm512_castsi512_ps (x); }
VORN_W512 Int64s add64 (Int64s a, Int64s b) noexcept { return _mm512_add_epi64 (a, b); }
VORN_W512 Int64s sub64 (Int64s a, Int64s b) noexcept { return _mm512_sub_epi64 (a, b); }
VORN_W512 Int32s add32 (Int32s a, Int32s b) noexcept { return _mm512_add_epi32 (a, b); }
VORN_W512 Int32s sub32 (Int32s a, Int32s b) noexcept { return _mm512_sub_epi32 (a, b); }
VORN_W512 Int64s bitAnd (Int64s a, Int64s b) noexcept { return _mm512_and_si512 (a, b); }
VORN_W512 Int64s bitOr (Int64s a, Int64s b) noexcept { return _mm512_or_si512 (a, b); }
VORN_W512 Int64s bitXor (Int64s a, Int64s b) noexcept { return _mm512_xor_si512 (a, b); }
template <int n> VORN_W512 Int64s shiftLeft64 (Int64s a) noexcept { return _mm512_slli_epi64 (a, n); }
template <int n> VORN_W512 Int64s shiftRight64 (Int64s a) noexcept { return _mm512_srli_epi64 (a, n); }
template <int n> VORN_W512 Int32s shiftLeft32 (Int32s a) noexcept { return _mm512_slli_epi32 (a, n); }
template <int n> VORN_W512 Int32s shiftRight32 (Int32s a) noexcept { return _mm512_srli_epi32 (a, n); }
VORN_W512 Int32s min32 (Int32s a, Int32s b) noexcept { return _mm512_min_epi32 (a, b); }
VORN_W512 Int32s max32 (Int32s a, Int32s b) noexcept { return _mm512_max_epi32 (a, b); }

// Lane i as a scalar.
VORN_W512 double laneOf (Doubles x, int i) noexcept
{
    alignas (64) double lanes[doubleCount];
    _mm512_store_pd (lanes, x);
    return lanes[i];
}
VORN_W512 float laneOf (Floats x, int i) noexcept
{
    alignas (64) float lanes[floatCount];
    _mm512_store_ps (lanes, x);
    return lanes[i];
}

// Lane k alone stored at p (the doubles beside it left as they are); and the doubles of each 128-bit
// block of a and b interleaved: interleaveLow takes lane 0 of the block of a, then lane 0 of b's,
// interleaveHigh their lanes 1.
template <int k> VORN_W512 void storeLane (double* p, Doubles v) noexcept
{
    static_assert (k >= 0 && k < doubleCount);
    w128::storeLane<k % 2> (p, k < 2 ? _mm512_castpd512_pd128 (v) : _mm512_extractf64x2_pd (v, k / 2));
}
VORN_W512 Doubles interleaveLow (Doubles a, Doubles b) noexcept { return _mm512_unpacklo_pd (a, b); }
VORN_W512 Doubles interleaveHigh (Doubles a, Doubles b) noexcept { return _mm512_unpackhi_pd (a, b); }

// Filter family: a broadcast to the half-width floats and their arithmetic and bits (one IEEE rounding
// per lane), and floats rounded to the nearest 32-bit integers (ties to even, as std::nearbyint in the
// default rounding).
VORN_W512 HalfFloats broadcastHalf (float x) noexcept { return _mm256_set1_ps (x); }
VORN_W512 HalfFloats add (HalfFloats a, HalfFloats b) noexcept { return _mm256_add_ps (a, b); }
VORN_W512 HalfFloats sub (HalfFloats a, HalfFloats b) noexcept { return _mm256_sub_ps (a, b); }
VORN_W512 HalfFloats mul (HalfFloats a, HalfFloats b) noexcept { return _mm256_mul_ps (a, b); }
VORN_W512 HalfFloats min (HalfFloats a, HalfFloats b) noexcept { return _mm256_min_ps (a, b); }
VORN_W512 HalfFloats max (HalfFloats a, HalfFloats b) noexcept { return _mm256_max_ps (a, b); }
VORN_W512 HalfFloats bitAnd (HalfFloats a, HalfFloats b) noexcept { return _mm256_and_ps (a, b); }
VORN_W512 HalfFloats bitOr (HalfFloats a, HalfFloats b) noexcept { return _mm256_or_ps (a, b); }
VORN_W512 HalfFloats andNot (HalfFloats a, HalfFloats b) noexcept { return _mm256_andnot_ps (b, a); }
VORN_W512 Int32s toNearestInt32s (Floats x) noexcept { return _mm512_cvtps_epi32 (x); }

// Phase shaping: floorInRange (x) is floor (x) for |x| < 2^51 (-0 gives -0; beyond, any value), from the
// rounding shift; lanesWithBit (bytes, bit) the lanes whose byte (bytes[i] for lane i) has bit set.
VORN_W512 Doubles floorInRange (Doubles x) noexcept { return floor (x); }
VORN_W512 DoubleMask lanesWithBit (const std::uint8_t* bytes, int bit) noexcept
{
    return (DoubleMask) _mm_test_epi8_mask (_mm_loadl_epi64 ((const __m128i*) bytes), _mm_set1_epi8 ((char) bit));
}

// Table reads: the low and high 32-bit halves of the 64-bit lanes of a, then b (a double's fraction and
// top bits); whether any lane of a has any of bits set; an integer register's lowest and highest lane;
// its lane 0 in every lane; the first n lanes of a, then those of rest (n below the lane count); and
// doubles truncated toward zero, alone (for |x| < 2^31, a zero of either sign: the whole parts of the
// table reads and held phases) and two registers into one of 32-bit integers.
VORN_W512 Int32s lowWords (Int64s a, Int64s b) noexcept
{
    return _mm512_permutex2var_epi32 (a, _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30), b);
}
VORN_W512 Int32s highWords (Int64s a, Int64s b) noexcept
{
    return _mm512_permutex2var_epi32 (a, _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31), b);
}
VORN_W512 bool anyBits (Int32s a, Int32s bits) noexcept { return _mm512_test_epi32_mask (a, bits) != 0; }
VORN_W512 int lowestLane32 (Int32s a) noexcept { return _mm512_reduce_min_epi32 (a); }
VORN_W512 int highestLane32 (Int32s a) noexcept { return _mm512_reduce_max_epi32 (a); }
VORN_W512 Int32s firstLane32 (Int32s a) noexcept { return _mm512_broadcastd_epi32 (_mm512_castsi512_si128 (a)); }
VORN_W512 Int32s firstLanes32 (Int32s a, int n, Int32s rest) noexcept { return _mm512_mask_blend_epi32 ((__mmask16) ((1u << n) - 1u), rest, a); }
VORN_W512 Doubles truncateInRange (Doubles x) noexcept { return _mm512_roundscale_pd (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
VORN_W512 Int32s toInt32s (Doubles low, Doubles high) noexcept
{
    return _mm512_inserti64x4 (_mm512_castsi256_si512 (_mm512_cvttpd_epi32 (low)), _mm512_cvttpd_epi32 (high), 1);
}

// A short stretch of values held in registers (value k in lane k % 16 of values[k / 16]; Registers a
// multiple of 2, at most 8): the value at each lane's index r (below 16 x Registers), by permutes each
// picking from 32 values, kept where r lies in their 32. The other widths gather from the registers'
// memory.
template <int Registers>
VORN_W512 Floats pickFrom (const Floats* values, Int32s r) noexcept
{
    static_assert (Registers % 2 == 0 && Registers <= 8);
    Floats picked = _mm512_permutex2var_ps (values[0], r, values[1]);
    if constexpr (Registers > 2)
    {
        const __m512i chunk = _mm512_srli_epi32 (r, 5);
        for (int c = 1; c < Registers / 2; ++c)
            picked = _mm512_mask_mov_ps (picked, _mm512_cmpeq_epi32_mask (chunk, _mm512_set1_epi32 (c)),
                                         _mm512_permutex2var_ps (values[2 * c], r, values[2 * c + 1]));
    }
    return picked;
}


// Route rows: a source's values a stride apart (lane i takes p[i x stride], the places within 2^31
// floats of p), and every block of four lanes (128 bits) of a, b, c and d turned round, a 4 x 4
// transpose per block: lane k of a block of a takes lane 0 of that block of the k-th register (a, b,
// c, d), of b lane 1, and so on.
VORN_W512 Floats loadStrided (const float* p, std::ptrdiff_t stride) noexcept
{
    const __m512i lanes = _mm512_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm512_i32gather_ps (_mm512_mullo_epi32 (lanes, _mm512_set1_epi32 ((int) stride)), p, 4);
}
VORN_W512 void transpose4 (Floats& a, Floats& b, Floats& c, Floats& d) noexcept
{
    const Floats ab01 = _mm512_unpacklo_ps (a, b), cd01 = _mm512_unpacklo_ps (c, d), ab23 = _mm512_unpackhi_ps (a, b), cd23 = _mm512_unpackhi_ps (c, d);
    a = _mm512_castpd_ps (_mm512_unpacklo_pd (_mm512_castps_pd (ab01), _mm512_castps_pd (cd01)));
    b = _mm512_castpd_ps (_mm512_unpackhi_pd (_mm512_castps_pd (ab01), _mm512_castps_pd (cd01)));
    c = _mm512_castpd_ps (_mm512_unpacklo_pd (_mm512_castps_pd (ab23), _mm512_castps_pd (cd23)));
    d = _mm512_castpd_ps (_mm512_unpackhi_pd (_mm512_castps_pd (ab23), _mm512_castps_pd (cd23)));
}

// Moving shaping and route rows: notEqual (a != b, so a NaN lane is taken, unlike the ordered
// comparisons), equal32 (lanes whose 32-bit integers are equal: over bitsOf, floats of the same bits,
// -0 and +0 apart and a NaN meeting its copy) and storeBytes (each 32-bit lane's value, 0 to 255, as
// the byte p[i] of lane i).
VORN_W512 DoubleMask notEqual (Doubles a, Doubles b) noexcept { return _mm512_cmp_pd_mask (a, b, _CMP_NEQ_UQ); }
VORN_W512 FloatMask notEqual (Floats a, Floats b) noexcept { return _mm512_cmp_ps_mask (a, b, _CMP_NEQ_UQ); }
VORN_W512 FloatMask equal32 (Int32s a, Int32s b) noexcept { return _mm512_cmpeq_epi32_mask (a, b); }
VORN_W512 void storeBytes (std::uint8_t* p, Int32s v) noexcept { _mm_storeu_si128 ((__m128i*) p, _mm512_cvtepi32_epi8 (v)); }

// Phase chains (with truncateInRange above): lowBitsOfBytes, bit i the lowest bit of p[i], for the
// byteCount bytes from p on.
constexpr int byteCount = 64;
VORN_W512 std::uint64_t lowBitsOfBytes (const std::uint8_t* p) noexcept
{
    return _mm512_test_epi8_mask (_mm512_loadu_si512 (p), _mm512_set1_epi8 (1));
}

 #undef VORN_W512
} // namespace vorn::lanes::w512
#endif
