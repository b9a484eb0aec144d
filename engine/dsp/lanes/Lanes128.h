#pragma once

// The lane vocabulary at 128 bits (SSE2, the x86-64 baseline): two doubles or four floats per register,
// the operations of Lanes256.h under the same names. Where SSE2 has no instruction (blend, floor,
// 32-bit min and max, gather) the operation is built from those it has, with the same results.
#if defined(__x86_64__) && defined(__GNUC__)
 #include <emmintrin.h>

 #include <cstddef>
 #include <cstdint>
 #include <cstring>

namespace vorn::lanes::w128
{
 #define VORN_W128 __attribute__ ((always_inline)) inline

using Doubles = __m128d;     // two doubles
using Floats = __m128;       // four floats
using HalfFloats = __m128;   // as many floats as Doubles has doubles: the low two lanes
using Int32s = __m128i;      // four 32-bit integers (one per float)
using Int64s = __m128i;      // two 64-bit integers (one per double)
using DoubleMask = __m128d;  // all bits set in the lanes taken
using FloatMask = __m128;
constexpr int doubleCount = 2;
constexpr int floatCount = 4;

// Making values.
VORN_W128 Doubles broadcast (double x) noexcept { return _mm_set1_pd (x); }
VORN_W128 Floats broadcast (float x) noexcept { return _mm_set1_ps (x); }
VORN_W128 Int32s broadcast32 (std::int32_t x) noexcept { return _mm_set1_epi32 (x); }
VORN_W128 Int64s broadcast64 (std::int64_t x) noexcept { return _mm_set1_epi64x (x); }
VORN_W128 Doubles zeroDoubles() noexcept { return _mm_setzero_pd(); }
VORN_W128 Floats zeroFloats() noexcept { return _mm_setzero_ps(); }

// Memory (unaligned). loadFirst and storeFirst take lanes 0..n-1 only (n below the lane count); the
// lanes beyond n load as 0 and are left unchanged in memory.
VORN_W128 Doubles load (const double* p) noexcept { return _mm_loadu_pd (p); }
VORN_W128 Floats load (const float* p) noexcept { return _mm_loadu_ps (p); }
VORN_W128 HalfFloats loadHalf (const float* p) noexcept { return _mm_castpd_ps (_mm_load_sd ((const double*) p)); }
VORN_W128 Int32s load (const std::int32_t* p) noexcept { return _mm_loadu_si128 ((const __m128i*) p); }
VORN_W128 void store (double* p, Doubles v) noexcept { _mm_storeu_pd (p, v); }
VORN_W128 void store (float* p, Floats v) noexcept { _mm_storeu_ps (p, v); }
VORN_W128 void storeHalf (float* p, HalfFloats v) noexcept { _mm_store_sd ((double*) p, _mm_castps_pd (v)); }
VORN_W128 void store (std::int32_t* p, Int32s v) noexcept { _mm_storeu_si128 ((__m128i*) p, v); }
VORN_W128 Doubles loadFirst (const double* p, int n) noexcept
{
    alignas (16) double lanes[doubleCount] {};
    std::memcpy (lanes, p, sizeof (double) * (size_t) n);
    return _mm_load_pd (lanes);
}
VORN_W128 Floats loadFirst (const float* p, int n) noexcept
{
    alignas (16) float lanes[floatCount] {};
    std::memcpy (lanes, p, sizeof (float) * (size_t) n);
    return _mm_load_ps (lanes);
}
VORN_W128 void storeFirst (double* p, int n, Doubles v) noexcept
{
    alignas (16) double lanes[doubleCount];
    _mm_store_pd (lanes, v);
    std::memcpy (p, lanes, sizeof (double) * (size_t) n);
}
VORN_W128 void storeFirst (float* p, int n, Floats v) noexcept
{
    alignas (16) float lanes[floatCount];
    _mm_store_ps (lanes, v);
    std::memcpy (p, lanes, sizeof (float) * (size_t) n);
}
// Floats at base[index] per lane (indices in range), one load at a time.
VORN_W128 Floats gather (const float* base, Int32s index) noexcept
{
    alignas (16) std::int32_t at[floatCount];
    _mm_store_si128 ((__m128i*) at, index);
    return _mm_setr_ps (base[at[0]], base[at[1]], base[at[2]], base[at[3]]);
}
// Floats at base[index] (at) and at base[index + 1] (next) per lane (both in range): each lane's two
// neighbours in one load, then sorted into the two registers.
VORN_W128 void gatherPair (const float* base, Int32s index, Floats& at, Floats& next) noexcept
{
    alignas (16) std::int32_t i[floatCount];
    _mm_store_si128 ((__m128i*) i, index);
    const auto pair = [base] (std::int32_t k) { return _mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) (base + k))); };
    const Floats low = _mm_movelh_ps (pair (i[0]), pair (i[1])), high = _mm_movelh_ps (pair (i[2]), pair (i[3]));
    at = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
    next = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
}

// Arithmetic.
VORN_W128 Doubles add (Doubles a, Doubles b) noexcept { return _mm_add_pd (a, b); }
VORN_W128 Doubles sub (Doubles a, Doubles b) noexcept { return _mm_sub_pd (a, b); }
VORN_W128 Doubles mul (Doubles a, Doubles b) noexcept { return _mm_mul_pd (a, b); }
VORN_W128 Doubles div (Doubles a, Doubles b) noexcept { return _mm_div_pd (a, b); }
VORN_W128 Doubles min (Doubles a, Doubles b) noexcept { return _mm_min_pd (a, b); }
VORN_W128 Doubles max (Doubles a, Doubles b) noexcept { return _mm_max_pd (a, b); }
VORN_W128 Doubles sqrt (Doubles a) noexcept { return _mm_sqrt_pd (a); }
VORN_W128 Floats add (Floats a, Floats b) noexcept { return _mm_add_ps (a, b); }
VORN_W128 Floats sub (Floats a, Floats b) noexcept { return _mm_sub_ps (a, b); }
VORN_W128 Floats mul (Floats a, Floats b) noexcept { return _mm_mul_ps (a, b); }
VORN_W128 Floats div (Floats a, Floats b) noexcept { return _mm_div_ps (a, b); }
VORN_W128 Floats min (Floats a, Floats b) noexcept { return _mm_min_ps (a, b); }
VORN_W128 Floats max (Floats a, Floats b) noexcept { return _mm_max_ps (a, b); }
VORN_W128 Floats sqrt (Floats a) noexcept { return _mm_sqrt_ps (a); }

// Bits of values: a & b, a | b, a ^ b, a & ~b.
VORN_W128 Doubles bitAnd (Doubles a, Doubles b) noexcept { return _mm_and_pd (a, b); }
VORN_W128 Doubles bitOr (Doubles a, Doubles b) noexcept { return _mm_or_pd (a, b); }
VORN_W128 Doubles bitXor (Doubles a, Doubles b) noexcept { return _mm_xor_pd (a, b); }
VORN_W128 Doubles andNot (Doubles a, Doubles b) noexcept { return _mm_andnot_pd (b, a); }
VORN_W128 Floats bitAnd (Floats a, Floats b) noexcept { return _mm_and_ps (a, b); }
VORN_W128 Floats bitOr (Floats a, Floats b) noexcept { return _mm_or_ps (a, b); }
VORN_W128 Floats bitXor (Floats a, Floats b) noexcept { return _mm_xor_ps (a, b); }
VORN_W128 Floats andNot (Floats a, Floats b) noexcept { return _mm_andnot_ps (b, a); }
VORN_W128 Doubles abs (Doubles a) noexcept { return andNot (a, broadcast (-0.0)); }
VORN_W128 Floats abs (Floats a) noexcept { return andNot (a, broadcast (-0.0f)); }

// Comparisons (ordered: a NaN lane is never taken) and masks.
VORN_W128 DoubleMask less (Doubles a, Doubles b) noexcept { return _mm_cmplt_pd (a, b); }
VORN_W128 DoubleMask lessOrEqual (Doubles a, Doubles b) noexcept { return _mm_cmple_pd (a, b); }
VORN_W128 DoubleMask greater (Doubles a, Doubles b) noexcept { return _mm_cmpgt_pd (a, b); }
VORN_W128 DoubleMask greaterOrEqual (Doubles a, Doubles b) noexcept { return _mm_cmpge_pd (a, b); }
VORN_W128 DoubleMask equal (Doubles a, Doubles b) noexcept { return _mm_cmpeq_pd (a, b); }
VORN_W128 FloatMask less (Floats a, Floats b) noexcept { return _mm_cmplt_ps (a, b); }
VORN_W128 FloatMask lessOrEqual (Floats a, Floats b) noexcept { return _mm_cmple_ps (a, b); }
VORN_W128 FloatMask greater (Floats a, Floats b) noexcept { return _mm_cmpgt_ps (a, b); }
VORN_W128 FloatMask greaterOrEqual (Floats a, Floats b) noexcept { return _mm_cmpge_ps (a, b); }
VORN_W128 FloatMask equal (Floats a, Floats b) noexcept { return _mm_cmpeq_ps (a, b); }
VORN_W128 DoubleMask both (DoubleMask a, DoubleMask b) noexcept { return _mm_and_pd (a, b); }
VORN_W128 DoubleMask either (DoubleMask a, DoubleMask b) noexcept { return _mm_or_pd (a, b); }
VORN_W128 DoubleMask butNot (DoubleMask a, DoubleMask b) noexcept { return _mm_andnot_pd (b, a); }
VORN_W128 FloatMask both (FloatMask a, FloatMask b) noexcept { return _mm_and_ps (a, b); }
VORN_W128 FloatMask either (FloatMask a, FloatMask b) noexcept { return _mm_or_ps (a, b); }
VORN_W128 FloatMask butNot (FloatMask a, FloatMask b) noexcept { return _mm_andnot_ps (b, a); }
// Lane i of mask as bit i.
VORN_W128 int laneBits (DoubleMask m) noexcept { return _mm_movemask_pd (m); }
VORN_W128 int laneBits (FloatMask m) noexcept { return _mm_movemask_ps (m); }
VORN_W128 bool allLanes (DoubleMask m) noexcept { return laneBits (m) == (1 << doubleCount) - 1; }
VORN_W128 bool allLanes (FloatMask m) noexcept { return laneBits (m) == (1 << floatCount) - 1; }
VORN_W128 bool anyLane (DoubleMask m) noexcept { return laneBits (m) != 0; }
VORN_W128 bool anyLane (FloatMask m) noexcept { return laneBits (m) != 0; }
// a where the mask is set, else b; keepWhere: v where set, else 0.
VORN_W128 Doubles select (DoubleMask m, Doubles a, Doubles b) noexcept { return _mm_or_pd (_mm_and_pd (m, a), _mm_andnot_pd (m, b)); }
VORN_W128 Floats select (FloatMask m, Floats a, Floats b) noexcept { return _mm_or_ps (_mm_and_ps (m, a), _mm_andnot_ps (m, b)); }
VORN_W128 Doubles keepWhere (DoubleMask m, Doubles v) noexcept { return _mm_and_pd (m, v); }
VORN_W128 Floats keepWhere (FloatMask m, Floats v) noexcept { return _mm_and_ps (m, v); }

// Rounding: x rounded to an integer (ties to even) by adding and taking away 1.5 x 2^52 (exact for
// |x| < 2^51, the same bits at every width), and floor (exact for every x: |x| rounded through 2^52,
// given x's sign, less one where that passed x; from 2^52 on, and NaN, x itself).
VORN_W128 Doubles roundByShift (Doubles x) noexcept
{
    const Doubles shift = broadcast (0x1.8p52);
    return sub (add (x, shift), shift);
}
VORN_W128 Doubles floor (Doubles x) noexcept
{
    const Doubles signBit = broadcast (-0.0), big = broadcast (0x1p52);
    const Doubles magnitude = abs (x);
    const Doubles rounded = bitOr (sub (add (magnitude, big), big), bitAnd (x, signBit));
    const Doubles below = sub (rounded, keepWhere (greater (rounded, x), broadcast (1.0)));
    return select (less (magnitude, big), below, x);
}
VORN_W128 Floats floor (Floats x) noexcept
{
    const Floats signBit = broadcast (-0.0f), big = broadcast (0x1p23f);
    const Floats magnitude = abs (x);
    const Floats rounded = bitOr (sub (add (magnitude, big), big), bitAnd (x, signBit));
    const Floats below = sub (rounded, keepWhere (greater (rounded, x), broadcast (1.0f)));
    return select (less (magnitude, big), below, x);
}

// Conversions: floats to doubles and back (rounded to nearest), floats to and from 32-bit integers
// (toInt32s truncates toward zero).
VORN_W128 Doubles widen (HalfFloats x) noexcept { return _mm_cvtps_pd (x); }
VORN_W128 HalfFloats narrow (Doubles x) noexcept { return _mm_cvtpd_ps (x); }
VORN_W128 Floats toFloats (Int32s x) noexcept { return _mm_cvtepi32_ps (x); }
VORN_W128 Int32s toInt32s (Floats x) noexcept { return _mm_cvttps_epi32 (x); }
VORN_W128 Floats joinHalves (HalfFloats low, HalfFloats high) noexcept { return _mm_movelh_ps (low, high); }
VORN_W128 HalfFloats lowHalf (Floats x) noexcept { return x; }
VORN_W128 HalfFloats highHalf (Floats x) noexcept { return _mm_movehl_ps (x, x); }

// The bits of doubles as 64-bit integers and back, and the integer operations the approximations take.
VORN_W128 Int64s bitsOf (Doubles x) noexcept { return _mm_castpd_si128 (x); }
VORN_W128 Doubles doublesOf (Int64s x) noexcept { return _mm_castsi128_pd (x); }
VORN_W128 Int32s bitsOf (Floats x) noexcept { return _mm_castps_si128 (x); }
VORN_W128 Floats floatsOf (Int32s x) noexcept { return _mm_castsi128_ps (x); }
VORN_W128 Int64s add64 (Int64s a, Int64s b) noexcept { return _mm_add_epi64 (a, b); }
VORN_W128 Int64s sub64 (Int64s a, Int64s b) noexcept { return _mm_sub_epi64 (a, b); }
VORN_W128 Int32s add32 (Int32s a, Int32s b) noexcept { return _mm_add_epi32 (a, b); }
VORN_W128 Int32s sub32 (Int32s a, Int32s b) noexcept { return _mm_sub_epi32 (a, b); }
VORN_W128 Int64s bitAnd (Int64s a, Int64s b) noexcept { return _mm_and_si128 (a, b); }
VORN_W128 Int64s bitOr (Int64s a, Int64s b) noexcept { return _mm_or_si128 (a, b); }
VORN_W128 Int64s bitXor (Int64s a, Int64s b) noexcept { return _mm_xor_si128 (a, b); }
template <int n> VORN_W128 Int64s shiftLeft64 (Int64s a) noexcept { return _mm_slli_epi64 (a, n); }
template <int n> VORN_W128 Int64s shiftRight64 (Int64s a) noexcept { return _mm_srli_epi64 (a, n); }
template <int n> VORN_W128 Int32s shiftLeft32 (Int32s a) noexcept { return _mm_slli_epi32 (a, n); }
template <int n> VORN_W128 Int32s shiftRight32 (Int32s a) noexcept { return _mm_srli_epi32 (a, n); }
VORN_W128 Int32s min32 (Int32s a, Int32s b) noexcept
{
    const __m128i aGreater = _mm_cmpgt_epi32 (a, b);
    return _mm_or_si128 (_mm_and_si128 (aGreater, b), _mm_andnot_si128 (aGreater, a));
}
VORN_W128 Int32s max32 (Int32s a, Int32s b) noexcept
{
    const __m128i aGreater = _mm_cmpgt_epi32 (a, b);
    return _mm_or_si128 (_mm_and_si128 (aGreater, a), _mm_andnot_si128 (aGreater, b));
}

// Lane i as a scalar.
VORN_W128 double laneOf (Doubles x, int i) noexcept
{
    alignas (16) double lanes[doubleCount];
    _mm_store_pd (lanes, x);
    return lanes[i];
}
VORN_W128 float laneOf (Floats x, int i) noexcept
{
    alignas (16) float lanes[floatCount];
    _mm_store_ps (lanes, x);
    return lanes[i];
}

// Lane k alone stored at p (the doubles beside it left as they are); and the doubles of each 128-bit
// block of a and b interleaved: interleaveLow takes lane 0 of the block of a, then lane 0 of b's,
// interleaveHigh their lanes 1.
template <int k> VORN_W128 void storeLane (double* p, Doubles v) noexcept
{
    static_assert (k >= 0 && k < doubleCount);
    if constexpr (k == 0)
        _mm_store_sd (p, v);
    else
        _mm_storeh_pd (p, v);
}
VORN_W128 Doubles interleaveLow (Doubles a, Doubles b) noexcept { return _mm_unpacklo_pd (a, b); }
VORN_W128 Doubles interleaveHigh (Doubles a, Doubles b) noexcept { return _mm_unpackhi_pd (a, b); }

// Filter family: a broadcast to the half-width floats, and floats rounded to the nearest 32-bit integers
// (ties to even, as std::nearbyint in the default rounding). The half-width floats are the full ones
// here, so their arithmetic is the floats'.
VORN_W128 HalfFloats broadcastHalf (float x) noexcept { return _mm_set1_ps (x); }
VORN_W128 Int32s toNearestInt32s (Floats x) noexcept { return _mm_cvtps_epi32 (x); }

// Phase shaping: floorInRange (x) is floor (x) for |x| < 2^51 (-0 gives -0; beyond, any value), from the
// rounding shift; lanesWithBit (bytes, bit) the lanes whose byte (bytes[i] for lane i) has bit set.
VORN_W128 Doubles floorInRange (Doubles x) noexcept
{
    const Doubles rounded = roundByShift (x);
    return bitOr (sub (rounded, keepWhere (greater (rounded, x), broadcast (1.0))), bitAnd (x, broadcast (-0.0)));
}
VORN_W128 DoubleMask lanesWithBit (const std::uint8_t* bytes, int bit) noexcept
{
    return _mm_castsi128_pd (_mm_set_epi64x ((bytes[1] & bit) != 0 ? -1 : 0, (bytes[0] & bit) != 0 ? -1 : 0));
}

// Table reads: the low and high 32-bit halves of the 64-bit lanes of a, then b (a double's fraction and
// top bits); whether any lane of a has any of bits set; an integer register's lowest and highest lane;
// its lane 0 in every lane; the first n lanes of a, then those of rest (n below the lane count); and
// doubles truncated toward zero, alone (for |x| < 2^31, a zero of either sign: the whole parts of the
// table reads and held phases) and two registers into one of 32-bit integers.
VORN_W128 Int32s lowWords (Int64s a, Int64s b) noexcept
{
    return _mm_castps_si128 (_mm_shuffle_ps (_mm_castsi128_ps (a), _mm_castsi128_ps (b), 0x88));
}
VORN_W128 Int32s highWords (Int64s a, Int64s b) noexcept
{
    return _mm_castps_si128 (_mm_shuffle_ps (_mm_castsi128_ps (a), _mm_castsi128_ps (b), 0xdd));
}
VORN_W128 bool anyBits (Int32s a, Int32s bits) noexcept
{
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (a, bits), _mm_setzero_si128())) != 0xffff;
}
VORN_W128 int lowestLane32 (Int32s a) noexcept
{
    const Int32s m = min32 (a, _mm_shuffle_epi32 (a, 0x4e));
    return _mm_cvtsi128_si32 (min32 (m, _mm_shuffle_epi32 (m, 0xb1)));
}
VORN_W128 int highestLane32 (Int32s a) noexcept
{
    const Int32s m = max32 (a, _mm_shuffle_epi32 (a, 0x4e));
    return _mm_cvtsi128_si32 (max32 (m, _mm_shuffle_epi32 (m, 0xb1)));
}
VORN_W128 Int32s firstLane32 (Int32s a) noexcept { return _mm_shuffle_epi32 (a, 0); }
VORN_W128 Int32s firstLanes32 (Int32s a, int n, Int32s rest) noexcept
{
    const __m128i first = _mm_cmpgt_epi32 (_mm_set1_epi32 (n), _mm_setr_epi32 (0, 1, 2, 3));
    return _mm_or_si128 (_mm_and_si128 (first, a), _mm_andnot_si128 (first, rest));
}
VORN_W128 Doubles truncateInRange (Doubles x) noexcept { return _mm_cvtepi32_pd (_mm_cvttpd_epi32 (x)); }
VORN_W128 Int32s toInt32s (Doubles low, Doubles high) noexcept { return _mm_unpacklo_epi64 (_mm_cvttpd_epi32 (low), _mm_cvttpd_epi32 (high)); }

// A short stretch of values held in registers (value k in lane k % 4 of values[k / 4]): the value at
// each lane's index r (below 4 x Registers), one load at a time from the registers' memory
// (Lanes512.h picks them by permutes).
template <int Registers>
VORN_W128 Floats pickFrom (const Floats* values, Int32s r) noexcept { return gather ((const float*) values, r); }


// Route rows: a source's values a stride apart (lane i takes p[i x stride], the places within 2^31
// floats of p), and every block of four lanes (128 bits) of a, b, c and d turned round, a 4 x 4
// transpose per block: lane k of a block of a takes lane 0 of that block of the k-th register (a, b,
// c, d), of b lane 1, and so on.
VORN_W128 Floats loadStrided (const float* p, std::ptrdiff_t stride) noexcept
{ return _mm_setr_ps (p[0], p[stride], p[2 * stride], p[3 * stride]); }
VORN_W128 void transpose4 (Floats& a, Floats& b, Floats& c, Floats& d) noexcept
{
    const Floats ab01 = _mm_unpacklo_ps (a, b), cd01 = _mm_unpacklo_ps (c, d), ab23 = _mm_unpackhi_ps (a, b), cd23 = _mm_unpackhi_ps (c, d);
    a = _mm_castpd_ps (_mm_unpacklo_pd (_mm_castps_pd (ab01), _mm_castps_pd (cd01)));
    b = _mm_castpd_ps (_mm_unpackhi_pd (_mm_castps_pd (ab01), _mm_castps_pd (cd01)));
    c = _mm_castpd_ps (_mm_unpacklo_pd (_mm_castps_pd (ab23), _mm_castps_pd (cd23)));
    d = _mm_castpd_ps (_mm_unpackhi_pd (_mm_castps_pd (ab23), _mm_castps_pd (cd23)));
}

// Moving shaping and route rows: notEqual (a != b, so a NaN lane is taken, unlike the ordered
// comparisons), equal32 (lanes whose 32-bit integers are equal: over bitsOf, floats of the same bits,
// -0 and +0 apart and a NaN meeting its copy) and storeBytes (each 32-bit lane's value, 0 to 255, as
// the byte p[i] of lane i).
VORN_W128 DoubleMask notEqual (Doubles a, Doubles b) noexcept { return _mm_cmpneq_pd (a, b); }
VORN_W128 FloatMask notEqual (Floats a, Floats b) noexcept { return _mm_cmpneq_ps (a, b); }
VORN_W128 FloatMask equal32 (Int32s a, Int32s b) noexcept { return _mm_castsi128_ps (_mm_cmpeq_epi32 (a, b)); }
VORN_W128 void storeBytes (std::uint8_t* p, Int32s v) noexcept
{
    const __m128i words = _mm_packs_epi32 (v, v);
    const std::int32_t four = _mm_cvtsi128_si32 (_mm_packus_epi16 (words, words));
    std::memcpy (p, &four, sizeof (four));
}

// Phase chains (with truncateInRange above): lowBitsOfBytes, bit i the lowest bit of p[i], for the
// byteCount bytes from p on.
constexpr int byteCount = 16;
VORN_W128 std::uint64_t lowBitsOfBytes (const std::uint8_t* p) noexcept
{
    return (std::uint32_t) _mm_movemask_epi8 (_mm_slli_epi16 (_mm_loadu_si128 ((const __m128i*) p), 7));
}

 #undef VORN_W128
} // namespace vorn::lanes::w128
#endif
