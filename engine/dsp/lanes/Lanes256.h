#pragma once

// The lane vocabulary at 256 bits (AVX2): four doubles or eight floats per register. Lanes128.h and
// Lanes512.h spell the same operations for their widths, so a kernel written once against these names
// (see LaneLevel.inc) compiles at every width. Each operation acts on each lane on its own with one IEEE
// rounding, exactly as the scalar operation does; only mulAdd and its kin (LaneLevel.inc) may fuse.
#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

 #include "engine/dsp/lanes/Lanes128.h"

 #include <cstddef>
 #include <cstdint>
 #include <cstring>

namespace vorn::lanes::w256
{
 #define VORN_W256 __attribute__ ((target ("avx2"), always_inline)) inline

using Doubles = __m256d;     // four doubles
using Floats = __m256;       // eight floats
using HalfFloats = __m128;   // as many floats as Doubles has doubles
using Int32s = __m256i;      // eight 32-bit integers (one per float)
using Int64s = __m256i;      // four 64-bit integers (one per double)
using DoubleMask = __m256d;  // all bits set in the lanes taken
using FloatMask = __m256;
constexpr int doubleCount = 4;
constexpr int floatCount = 8;

// Making values.
VORN_W256 Doubles broadcast (double x) noexcept { return _mm256_set1_pd (x); }
VORN_W256 Floats broadcast (float x) noexcept { return _mm256_set1_ps (x); }
VORN_W256 Int32s broadcast32 (std::int32_t x) noexcept { return _mm256_set1_epi32 (x); }
VORN_W256 Int64s broadcast64 (std::int64_t x) noexcept { return _mm256_set1_epi64x (x); }
VORN_W256 Doubles zeroDoubles() noexcept { return _mm256_setzero_pd(); }
VORN_W256 Floats zeroFloats() noexcept { return _mm256_setzero_ps(); }

// Memory (unaligned). loadFirst and storeFirst take lanes 0..n-1 only (n below the lane count); the
// lanes beyond n load as 0 and are left unchanged in memory.
VORN_W256 Doubles load (const double* p) noexcept { return _mm256_loadu_pd (p); }
VORN_W256 Floats load (const float* p) noexcept { return _mm256_loadu_ps (p); }
VORN_W256 HalfFloats loadHalf (const float* p) noexcept { return _mm_loadu_ps (p); }
VORN_W256 Int32s load (const std::int32_t* p) noexcept { return _mm256_loadu_si256 ((const __m256i*) p); }
VORN_W256 void store (double* p, Doubles v) noexcept { _mm256_storeu_pd (p, v); }
VORN_W256 void store (float* p, Floats v) noexcept { _mm256_storeu_ps (p, v); }
VORN_W256 void storeHalf (float* p, HalfFloats v) noexcept { _mm_storeu_ps (p, v); }
VORN_W256 void store (std::int32_t* p, Int32s v) noexcept { _mm256_storeu_si256 ((__m256i*) p, v); }
VORN_W256 Doubles loadFirst (const double* p, int n) noexcept
{
    alignas (32) double lanes[doubleCount] {};
    std::memcpy (lanes, p, sizeof (double) * (size_t) n);
    return _mm256_load_pd (lanes);
}
VORN_W256 Floats loadFirst (const float* p, int n) noexcept
{
    alignas (32) float lanes[floatCount] {};
    std::memcpy (lanes, p, sizeof (float) * (size_t) n);
    return _mm256_load_ps (lanes);
}
VORN_W256 void storeFirst (double* p, int n, Doubles v) noexcept
{
    alignas (32) double lanes[doubleCount];
    _mm256_store_pd (lanes, v);
    std::memcpy (p, lanes, sizeof (double) * (size_t) n);
}
VORN_W256 void storeFirst (float* p, int n, Floats v) noexcept
{
    alignas (32) float lanes[floatCount];
    _mm256_store_ps (lanes, v);
    std::memcpy (p, lanes, sizeof (float) * (size_t) n);
}
// Floats at base[index] per lane (indices in range).
VORN_W256 Floats gather (const float* base, Int32s index) noexcept { return _mm256_i32gather_ps (base, index, 4); }
// Floats at base[index] (at) and at base[index + 1] (next) per lane (both in range).
VORN_W256 void gatherPair (const float* base, Int32s index, Floats& at, Floats& next) noexcept
{
    at = gather (base, index);
    next = gather (base + 1, index);
}

// Arithmetic.
VORN_W256 Doubles add (Doubles a, Doubles b) noexcept { return _mm256_add_pd (a, b); }
VORN_W256 Doubles sub (Doubles a, Doubles b) noexcept { return _mm256_sub_pd (a, b); }
VORN_W256 Doubles mul (Doubles a, Doubles b) noexcept { return _mm256_mul_pd (a, b); }
VORN_W256 Doubles div (Doubles a, Doubles b) noexcept { return _mm256_div_pd (a, b); }
VORN_W256 Doubles min (Doubles a, Doubles b) noexcept { return _mm256_min_pd (a, b); }
VORN_W256 Doubles max (Doubles a, Doubles b) noexcept { return _mm256_max_pd (a, b); }
VORN_W256 Doubles sqrt (Doubles a) noexcept { return _mm256_sqrt_pd (a); }
VORN_W256 Floats add (Floats a, Floats b) noexcept { return _mm256_add_ps (a, b); }
VORN_W256 Floats sub (Floats a, Floats b) noexcept { return _mm256_sub_ps (a, b); }
VORN_W256 Floats mul (Floats a, Floats b) noexcept { return _mm256_mul_ps (a, b); }
VORN_W256 Floats div (Floats a, Floats b) noexcept { return _mm256_div_ps (a, b); }
VORN_W256 Floats min (Floats a, Floats b) noexcept { return _mm256_min_ps (a, b); }
VORN_W256 Floats max (Floats a, Floats b) noexcept { return _mm256_max_ps (a, b); }
VORN_W256 Floats sqrt (Floats a) noexcept { return _mm256_sqrt_ps (a); }

// Bits of values: a & b, a | b, a ^ b, a & ~b.
VORN_W256 Doubles bitAnd (Doubles a, Doubles b) noexcept { return _mm256_and_pd (a, b); }
VORN_W256 Doubles bitOr (Doubles a, Doubles b) noexcept { return _mm256_or_pd (a, b); }
VORN_W256 Doubles bitXor (Doubles a, Doubles b) noexcept { return _mm256_xor_pd (a, b); }
VORN_W256 Doubles andNot (Doubles a, Doubles b) noexcept { return _mm256_andnot_pd (b, a); }
VORN_W256 Floats bitAnd (Floats a, Floats b) noexcept { return _mm256_and_ps (a, b); }
VORN_W256 Floats bitOr (Floats a, Floats b) noexcept { return _mm256_or_ps (a, b); }
VORN_W256 Floats bitXor (Floats a, Floats b) noexcept { return _mm256_xor_ps (a, b); }
VORN_W256 Floats andNot (Floats a, Floats b) noexcept { return _mm256_andnot_ps (b, a); }
VORN_W256 Doubles abs (Doubles a) noexcept { return andNot (a, broadcast (-0.0)); }
VORN_W256 Floats abs (Floats a) noexcept { return andNot (a, broadcast (-0.0f)); }

// Comparisons (ordered: a NaN lane is never taken) and masks.
VORN_W256 DoubleMask less (Doubles a, Doubles b) noexcept { return _mm256_cmp_pd (a, b, _CMP_LT_OQ); }
VORN_W256 DoubleMask lessOrEqual (Doubles a, Doubles b) noexcept { return _mm256_cmp_pd (a, b, _CMP_LE_OQ); }
VORN_W256 DoubleMask greater (Doubles a, Doubles b) noexcept { return _mm256_cmp_pd (a, b, _CMP_GT_OQ); }
VORN_W256 DoubleMask greaterOrEqual (Doubles a, Doubles b) noexcept { return _mm256_cmp_pd (a, b, _CMP_GE_OQ); }
VORN_W256 DoubleMask equal (Doubles a, Doubles b) noexcept { return _mm256_cmp_pd (a, b, _CMP_EQ_OQ); }
VORN_W256 FloatMask less (Floats a, Floats b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
VORN_W256 FloatMask lessOrEqual (Floats a, Floats b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LE_OQ); }
VORN_W256 FloatMask greater (Floats a, Floats b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GT_OQ); }
VORN_W256 FloatMask greaterOrEqual (Floats a, Floats b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
VORN_W256 FloatMask equal (Floats a, Floats b) noexcept { return _mm256_cmp_ps (a, b, _CMP_EQ_OQ); }
VORN_W256 DoubleMask both (DoubleMask a, DoubleMask b) noexcept { return _mm256_and_pd (a, b); }
VORN_W256 DoubleMask either (DoubleMask a, DoubleMask b) noexcept { return _mm256_or_pd (a, b); }
VORN_W256 DoubleMask butNot (DoubleMask a, DoubleMask b) noexcept { return _mm256_andnot_pd (b, a); }
VORN_W256 FloatMask both (FloatMask a, FloatMask b) noexcept { return _mm256_and_ps (a, b); }
VORN_W256 FloatMask either (FloatMask a, FloatMask b) noexcept { return _mm256_or_ps (a, b); }
VORN_W256 FloatMask butNot (FloatMask a, FloatMask b) noexcept { return _mm256_andnot_ps (b, a); }
// Lane i of mask as bit i.
VORN_W256 int laneBits (DoubleMask m) noexcept { return _mm256_movemask_pd (m); }
VORN_W256 int laneBits (FloatMask m) noexcept { return _mm256_movemask_ps (m); }
VORN_W256 bool allLanes (DoubleMask m) noexcept { return laneBits (m) == (1 << doubleCount) - 1; }
VORN_W256 bool allLanes (FloatMask m) noexcept { return laneBits (m) == (1 << floatCount) - 1; }
VORN_W256 bool anyLane (DoubleMask m) noexcept { return laneBits (m) != 0; }
VORN_W256 bool anyLane (FloatMask m) noexcept { return laneBits (m) != 0; }
// a where the mask is set, else b; keepWhere: v where set, else 0.
VORN_W256 Doubles select (DoubleMask m, Doubles a, Doubles b) noexcept { return _mm256_blendv_pd (b, a, m); }
VORN_W256 Floats select (FloatMask m, Floats a, Floats b) noexcept { return _mm256_blendv_ps (b, a, m); }
VORN_W256 Doubles keepWhere (DoubleMask m, Doubles v) noexcept { return _mm256_and_pd (m, v); }
VORN_W256 Floats keepWhere (FloatMask m, Floats v) noexcept { return _mm256_and_ps (m, v); }

// Rounding: x rounded to an integer (ties to even) by adding and taking away 1.5 x 2^52 (exact for
// |x| < 2^51, the same bits at every width), and floor (exact for every x).
VORN_W256 Doubles roundByShift (Doubles x) noexcept
{
    const Doubles shift = broadcast (0x1.8p52);
    return sub (add (x, shift), shift);
}
VORN_W256 Doubles floor (Doubles x) noexcept { return _mm256_round_pd (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
VORN_W256 Floats floor (Floats x) noexcept { return _mm256_round_ps (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }

// Conversions: floats to doubles and back (rounded to nearest), floats to and from 32-bit integers
// (toInt32s truncates toward zero).
VORN_W256 Doubles widen (HalfFloats x) noexcept { return _mm256_cvtps_pd (x); }
VORN_W256 HalfFloats narrow (Doubles x) noexcept { return _mm256_cvtpd_ps (x); }
VORN_W256 Floats toFloats (Int32s x) noexcept { return _mm256_cvtepi32_ps (x); }
VORN_W256 Int32s toInt32s (Floats x) noexcept { return _mm256_cvttps_epi32 (x); }
VORN_W256 Floats joinHalves (HalfFloats low, HalfFloats high) noexcept { return _mm256_set_m128 (high, low); }
VORN_W256 HalfFloats lowHalf (Floats x) noexcept { return _mm256_castps256_ps128 (x); }
VORN_W256 HalfFloats highHalf (Floats x) noexcept { return _mm256_extractf128_ps (x, 1); }

// The bits of doubles as 64-bit integers and back, and the integer operations the approximations take.
VORN_W256 Int64s bitsOf (Doubles x) noexcept { return _mm256_castpd_si256 (x); }
VORN_W256 Doubles doublesOf (Int64s x) noexcept { return _mm256_castsi256_pd (x); }
VORN_W256 Int32s bitsOf (Floats x) noexcept { return _mm256_castps_si256 (x); }
VORN_W256 Floats floatsOf (Int32s x) noexcept { return _mm256_castsi256_ps (x); }
VORN_W256 Int64s add64 (Int64s a, Int64s b) noexcept { return _mm256_add_epi64 (a, b); }
VORN_W256 Int64s sub64 (Int64s a, Int64s b) noexcept { return _mm256_sub_epi64 (a, b); }
VORN_W256 Int32s add32 (Int32s a, Int32s b) noexcept { return _mm256_add_epi32 (a, b); }
VORN_W256 Int32s sub32 (Int32s a, Int32s b) noexcept { return _mm256_sub_epi32 (a, b); }
VORN_W256 Int64s bitAnd (Int64s a, Int64s b) noexcept { return _mm256_and_si256 (a, b); }
VORN_W256 Int64s bitOr (Int64s a, Int64s b) noexcept { return _mm256_or_si256 (a, b); }
VORN_W256 Int64s bitXor (Int64s a, Int64s b) noexcept { return _mm256_xor_si256 (a, b); }
template <int n> VORN_W256 Int64s shiftLeft64 (Int64s a) noexcept { return _mm256_slli_epi64 (a, n); }
template <int n> VORN_W256 Int64s shiftRight64 (Int64s a) noexcept { return _mm256_srli_epi64 (a, n); }
template <int n> VORN_W256 Int32s shiftLeft32 (Int32s a) noexcept { return _mm256_slli_epi32 (a, n); }
template <int n> VORN_W256 Int32s shiftRight32 (Int32s a) noexcept { return _mm256_srli_epi32 (a, n); }
VORN_W256 Int32s min32 (Int32s a, Int32s b) noexcept { return _mm256_min_epi32 (a, b); }
VORN_W256 Int32s max32 (Int32s a, Int32s b) noexcept { return _mm256_max_epi32 (a, b); }

// Lane i as a scalar.
VORN_W256 double laneOf (Doubles x, int i) noexcept
{
    alignas (32) double lanes[doubleCount];
    _mm256_store_pd (lanes, x);
    return lanes[i];
}
VORN_W256 float laneOf (Floats x, int i) noexcept
{
    alignas (32) float lanes[floatCount];
    _mm256_store_ps (lanes, x);
    return lanes[i];
}

// Lane k alone stored at p (the doubles beside it left as they are); and the doubles of each 128-bit
// block of a and b interleaved: interleaveLow takes lane 0 of the block of a, then lane 0 of b's,
// interleaveHigh their lanes 1.
template <int k> VORN_W256 void storeLane (double* p, Doubles v) noexcept
{
    static_assert (k >= 0 && k < doubleCount);
    w128::storeLane<k % 2> (p, k < 2 ? _mm256_castpd256_pd128 (v) : _mm256_extractf128_pd (v, 1));
}
VORN_W256 Doubles interleaveLow (Doubles a, Doubles b) noexcept { return _mm256_unpacklo_pd (a, b); }
VORN_W256 Doubles interleaveHigh (Doubles a, Doubles b) noexcept { return _mm256_unpackhi_pd (a, b); }

// Filter family: a broadcast to the half-width floats and their arithmetic and bits (one IEEE rounding
// per lane), and floats rounded to the nearest 32-bit integers (ties to even, as std::nearbyint in the
// default rounding).
VORN_W256 HalfFloats broadcastHalf (float x) noexcept { return _mm_set1_ps (x); }
VORN_W256 HalfFloats add (HalfFloats a, HalfFloats b) noexcept { return _mm_add_ps (a, b); }
VORN_W256 HalfFloats sub (HalfFloats a, HalfFloats b) noexcept { return _mm_sub_ps (a, b); }
VORN_W256 HalfFloats mul (HalfFloats a, HalfFloats b) noexcept { return _mm_mul_ps (a, b); }
VORN_W256 HalfFloats min (HalfFloats a, HalfFloats b) noexcept { return _mm_min_ps (a, b); }
VORN_W256 HalfFloats max (HalfFloats a, HalfFloats b) noexcept { return _mm_max_ps (a, b); }
VORN_W256 HalfFloats bitAnd (HalfFloats a, HalfFloats b) noexcept { return _mm_and_ps (a, b); }
VORN_W256 HalfFloats bitOr (HalfFloats a, HalfFloats b) noexcept { return _mm_or_ps (a, b); }
VORN_W256 HalfFloats andNot (HalfFloats a, HalfFloats b) noexcept { return _mm_andnot_ps (b, a); }
VORN_W256 Int32s toNearestInt32s (Floats x) noexcept { return _mm256_cvtps_epi32 (x); }

// Phase shaping: floorInRange (x) is floor (x) for |x| < 2^51 (-0 gives -0; beyond, any value), from the
// rounding shift; lanesWithBit (bytes, bit) the lanes whose byte (bytes[i] for lane i) has bit set.
VORN_W256 Doubles floorInRange (Doubles x) noexcept { return floor (x); }
VORN_W256 DoubleMask lanesWithBit (const std::uint8_t* bytes, int bit) noexcept
{
    std::int32_t four = 0;
    std::memcpy (&four, bytes, sizeof (four));
    const __m256i bits = _mm256_set1_epi64x (bit);
    const __m256i each = _mm256_cvtepu8_epi64 (_mm_cvtsi32_si128 (four));
    return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (each, bits), bits));
}

// Table reads: the low and high 32-bit halves of the 64-bit lanes of a, then b (a double's fraction and
// top bits); whether any lane of a has any of bits set; an integer register's lowest and highest lane;
// its lane 0 in every lane; the first n lanes of a, then those of rest (n below the lane count); and
// doubles truncated toward zero, alone (for |x| < 2^31, a zero of either sign: the whole parts of the
// table reads and held phases) and two registers into one of 32-bit integers.
VORN_W256 Int32s lowWords (Int64s a, Int64s b) noexcept
{
    // The shuffle leaves them in the order 0 1 4 5 2 3 6 7 until the permute.
    return _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (a), _mm256_castsi256_ps (b), 0x88)), 0xd8);
}
VORN_W256 Int32s highWords (Int64s a, Int64s b) noexcept
{
    return _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (a), _mm256_castsi256_ps (b), 0xdd)), 0xd8);
}
VORN_W256 bool anyBits (Int32s a, Int32s bits) noexcept { return ! _mm256_testz_si256 (a, bits); }
VORN_W256 int lowestLane32 (Int32s a) noexcept
{
    __m128i m = _mm_min_epi32 (_mm256_castsi256_si128 (a), _mm256_extracti128_si256 (a, 1));
    m = _mm_min_epi32 (m, _mm_shuffle_epi32 (m, 0x4e));
    return _mm_cvtsi128_si32 (_mm_min_epi32 (m, _mm_shuffle_epi32 (m, 0xb1)));
}
VORN_W256 int highestLane32 (Int32s a) noexcept
{
    __m128i m = _mm_max_epi32 (_mm256_castsi256_si128 (a), _mm256_extracti128_si256 (a, 1));
    m = _mm_max_epi32 (m, _mm_shuffle_epi32 (m, 0x4e));
    return _mm_cvtsi128_si32 (_mm_max_epi32 (m, _mm_shuffle_epi32 (m, 0xb1)));
}
VORN_W256 Int32s firstLane32 (Int32s a) noexcept { return _mm256_broadcastd_epi32 (_mm256_castsi256_si128 (a)); }
VORN_W256 Int32s firstLanes32 (Int32s a, int n, Int32s rest) noexcept
{
    const __m256i first = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (n), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_blendv_epi8 (rest, a, first);
}
VORN_W256 Doubles truncateInRange (Doubles x) noexcept { return _mm256_round_pd (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
VORN_W256 Int32s toInt32s (Doubles low, Doubles high) noexcept { return _mm256_setr_m128i (_mm256_cvttpd_epi32 (low), _mm256_cvttpd_epi32 (high)); }

// A short stretch of values held in registers (value k in lane k % 8 of values[k / 8]): the value at
// each lane's index r (below 8 x Registers), gathered from the registers' memory (Lanes512.h picks
// them by permutes).
template <int Registers>
VORN_W256 Floats pickFrom (const Floats* values, Int32s r) noexcept { return gather ((const float*) values, r); }


// Route rows: a source's values a stride apart (lane i takes p[i x stride], the places within 2^31
// floats of p), and every block of four lanes (128 bits) of a, b, c and d turned round, a 4 x 4
// transpose per block: lane k of a block of a takes lane 0 of that block of the k-th register (a, b,
// c, d), of b lane 1, and so on.
VORN_W256 Floats loadStrided (const float* p, std::ptrdiff_t stride) noexcept
{
    return _mm256_setr_ps (p[0], p[stride], p[2 * stride], p[3 * stride], p[4 * stride], p[5 * stride], p[6 * stride], p[7 * stride]);
}
VORN_W256 void transpose4 (Floats& a, Floats& b, Floats& c, Floats& d) noexcept
{
    const Floats ab01 = _mm256_unpacklo_ps (a, b), cd01 = _mm256_unpacklo_ps (c, d), ab23 = _mm256_unpackhi_ps (a, b), cd23 = _mm256_unpackhi_ps (c, d);
    a = _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (ab01), _mm256_castps_pd (cd01)));
    b = _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (ab01), _mm256_castps_pd (cd01)));
    c = _mm256_castpd_ps (_mm256_unpacklo_pd (_mm256_castps_pd (ab23), _mm256_castps_pd (cd23)));
    d = _mm256_castpd_ps (_mm256_unpackhi_pd (_mm256_castps_pd (ab23), _mm256_castps_pd (cd23)));
}

// Moving shaping and route rows: notEqual (a != b, so a NaN lane is taken, unlike the ordered
// comparisons), equal32 (lanes whose 32-bit integers are equal: over bitsOf, floats of the same bits,
// -0 and +0 apart and a NaN meeting its copy) and storeBytes (each 32-bit lane's value, 0 to 255, as
// the byte p[i] of lane i).
VORN_W256 DoubleMask notEqual (Doubles a, Doubles b) noexcept { return _mm256_cmp_pd (a, b, _CMP_NEQ_UQ); }
VORN_W256 FloatMask notEqual (Floats a, Floats b) noexcept { return _mm256_cmp_ps (a, b, _CMP_NEQ_UQ); }
VORN_W256 FloatMask equal32 (Int32s a, Int32s b) noexcept { return _mm256_castsi256_ps (_mm256_cmpeq_epi32 (a, b)); }
VORN_W256 void storeBytes (std::uint8_t* p, Int32s v) noexcept
{
    // Packed within each 128-bit half: the low four bytes of each half hold its four lanes.
    const __m256i words = _mm256_packs_epi32 (v, v);
    const __m256i bytes = _mm256_packus_epi16 (words, words);
    const std::uint64_t eight = (std::uint32_t) _mm_cvtsi128_si32 (_mm256_castsi256_si128 (bytes))
                              | (std::uint64_t) (std::uint32_t) _mm_cvtsi128_si32 (_mm256_extracti128_si256 (bytes, 1)) << 32;
    std::memcpy (p, &eight, sizeof (eight));
}

// Phase chains (with truncateInRange above): lowBitsOfBytes, bit i the lowest bit of p[i], for the
// byteCount bytes from p on.
constexpr int byteCount = 32;
VORN_W256 std::uint64_t lowBitsOfBytes (const std::uint8_t* p) noexcept
{
    return (std::uint32_t) _mm256_movemask_epi8 (_mm256_slli_epi16 (_mm256_loadu_si256 ((const __m256i*) p), 7));
}

 #undef VORN_W256
} // namespace vorn::lanes::w256
#endif
