/*
 * Transposes small blocks of doubles and floats between one pointer per voice and registers that
 * hold one value per voice. The same five operations are written out for 2, 4 and 8 voices, in
 * registers of 128, 256 and 512 bits, each width in a namespace of its own. Every store function
 * undoes its load counterpart. Loads and stores are unaligned, so the voices' pointers need no
 * special alignment, and nothing is kept between calls.
 */
#pragma once

// The filter lanes' moves between the voices' own records and lanes of one value per voice (as many
// voices as Doubles has doubles), at each width: named lane operations beside the vocabulary
// (engine/dsp/lanes/Lanes*.h), shuffled in registers so that no lane waits for values stored one by one.
// FilterLaneMovesTest checks each against its portable form.
//   transposeRows (v, i, rows): rows[j] holds row i + j of every voice's doubles (v[k] the voice's), for
//     doubleCount rows;
//   loadPairs (p, firsts, seconds) / storePairs: pairs of doubles, {a, b} at p[k] for voice k, as the lanes
//     of the pairs' firsts and seconds, and back;
//   loadFourRows (v, i, rows) / storeFourRows: sub-samples i to i + 3 of the voices' floats, rows[j] holding
//     sub-sample i + j of every voice in its half-width floats, and back.
#include "engine/dsp/lanes/Lanes.h"

#if VORN_LANES_BUILT

namespace vorn::lanes::w128
{
 #define VORN_MOVES __attribute__ ((always_inline)) inline

VORN_MOVES void transposeRows (const double* const* v, int i, Doubles* rows) noexcept
{
    // With {a0, a1} from voice 0 and {b0, b1} from voice 1, the low unpack gives {a0, b0} and the
    // high one {a1, b1}.
    const Doubles r0 = _mm_loadu_pd (v[0] + i), r1 = _mm_loadu_pd (v[1] + i);
    rows[0] = _mm_unpacklo_pd (r0, r1);
    rows[1] = _mm_unpackhi_pd (r0, r1);
}

VORN_MOVES void loadPairs (const double* const* p, Doubles& firsts, Doubles& seconds) noexcept
{
    const Doubles v0 = _mm_loadu_pd (p[0]), v1 = _mm_loadu_pd (p[1]);
    firsts = _mm_unpacklo_pd (v0, v1);
    seconds = _mm_unpackhi_pd (v0, v1);
}

VORN_MOVES void storePairs (Doubles firsts, Doubles seconds, double* const* p) noexcept
{
    _mm_storeu_pd (p[0], _mm_unpacklo_pd (firsts, seconds));
    _mm_storeu_pd (p[1], _mm_unpackhi_pd (firsts, seconds));
}

VORN_MOVES void loadFourRows (const float* const* v, int i, HalfFloats* rows) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 a = _mm_loadu_ps (v[0] + i), b = _mm_loadu_ps (v[1] + i);
    // For voices a and b, lo is {a0, b0, a1, b1} and hi is {a2, b2, a3, b3}. Each row is one half
    // of these moved to the low two floats, with zeros above.
    const __m128 lo = _mm_unpacklo_ps (a, b), hi = _mm_unpackhi_ps (a, b);
    rows[0] = _mm_movelh_ps (lo, zero);
    rows[1] = _mm_movehl_ps (zero, lo);
    rows[2] = _mm_movelh_ps (hi, zero);
    rows[3] = _mm_movehl_ps (zero, hi);
}

VORN_MOVES void storeFourRows (const HalfFloats* rows, int i, float* const* v) noexcept
{
    // Only the low two floats of each row are read. u01 becomes {a0, a1, b0, b1} and u23 {a2, a3,
    // b2, b3}; their low halves joined are voice a's samples, their high halves voice b's.
    const __m128 u01 = _mm_unpacklo_ps (rows[0], rows[1]), u23 = _mm_unpacklo_ps (rows[2], rows[3]);
    _mm_storeu_ps (v[0] + i, _mm_movelh_ps (u01, u23));
    _mm_storeu_ps (v[1] + i, _mm_movehl_ps (u23, u01));
}

 #undef VORN_MOVES
} // namespace vorn::lanes::w128

namespace vorn::lanes::w256
{
 // The target attribute lets these functions use AVX2 whatever the file's own compiler flags are.
 // As they are always inlined, a caller must itself be compiled for a target that includes AVX2,
 // and may run only on a processor that has it.
 #define VORN_MOVES __attribute__ ((target ("avx2"), always_inline)) inline

VORN_MOVES void transposeRows (const double* const* v, int i, Doubles* rows) noexcept
{
    const Doubles r0 = _mm256_loadu_pd (v[0] + i), r1 = _mm256_loadu_pd (v[1] + i);
    const Doubles r2 = _mm256_loadu_pd (v[2] + i), r3 = _mm256_loadu_pd (v[3] + i);
    // The 256-bit unpacks work within each 128-bit half, so lo01 is {r0[0], r1[0], r0[2], r1[2]}.
    // The permutes then pair the halves: 0x20 joins the two low ones into rows 0 and 1, 0x31 the
    // two high ones into rows 2 and 3.
    const Doubles lo01 = _mm256_unpacklo_pd (r0, r1), hi01 = _mm256_unpackhi_pd (r0, r1);
    const Doubles lo23 = _mm256_unpacklo_pd (r2, r3), hi23 = _mm256_unpackhi_pd (r2, r3);
    rows[0] = _mm256_permute2f128_pd (lo01, lo23, 0x20);
    rows[1] = _mm256_permute2f128_pd (hi01, hi23, 0x20);
    rows[2] = _mm256_permute2f128_pd (lo01, lo23, 0x31);
    rows[3] = _mm256_permute2f128_pd (hi01, hi23, 0x31);
}

VORN_MOVES void loadPairs (const double* const* p, Doubles& firsts, Doubles& seconds) noexcept
{
    const __m128d v0 = _mm_loadu_pd (p[0]), v1 = _mm_loadu_pd (p[1]), v2 = _mm_loadu_pd (p[2]), v3 = _mm_loadu_pd (p[3]);
    firsts = _mm256_set_m128d (_mm_unpacklo_pd (v2, v3), _mm_unpacklo_pd (v0, v1));
    seconds = _mm256_set_m128d (_mm_unpackhi_pd (v2, v3), _mm_unpackhi_pd (v0, v1));
}

VORN_MOVES void storePairs (Doubles firsts, Doubles seconds, double* const* p) noexcept
{
    const __m128d a = _mm256_castpd256_pd128 (firsts), b = _mm256_castpd256_pd128 (seconds);
    const __m128d c = _mm256_extractf128_pd (firsts, 1), d = _mm256_extractf128_pd (seconds, 1);
    _mm_storeu_pd (p[0], _mm_unpacklo_pd (a, b));
    _mm_storeu_pd (p[1], _mm_unpackhi_pd (a, b));
    _mm_storeu_pd (p[2], _mm_unpacklo_pd (c, d));
    _mm_storeu_pd (p[3], _mm_unpackhi_pd (c, d));
}

VORN_MOVES void loadFourRows (const float* const* v, int i, HalfFloats* rows) noexcept
{
    __m128 r0 = _mm_loadu_ps (v[0] + i), r1 = _mm_loadu_ps (v[1] + i), r2 = _mm_loadu_ps (v[2] + i), r3 = _mm_loadu_ps (v[3] + i);
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    rows[0] = r0;
    rows[1] = r1;
    rows[2] = r2;
    rows[3] = r3;
}

VORN_MOVES void storeFourRows (const HalfFloats* rows, int i, float* const* v) noexcept
{
    // The transposition macro overwrites its arguments, so it needs copies of the const rows.
    __m128 r0 = rows[0], r1 = rows[1], r2 = rows[2], r3 = rows[3];
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    _mm_storeu_ps (v[0] + i, r0);
    _mm_storeu_ps (v[1] + i, r1);
    _mm_storeu_ps (v[2] + i, r2);
    _mm_storeu_ps (v[3] + i, r3);
}

 #undef VORN_MOVES
} // namespace vorn::lanes::w256

namespace vorn::lanes::w512
{
 #define VORN_MOVES __attribute__ ((target ("avx512f,avx512dq,avx512bw,avx512vl,avx2,fma"), always_inline)) inline

// An eight by eight transposition: pairs of voices interleaved, then pairs of pairs gathered by 128-bit
// lanes, then the rows.
VORN_MOVES void transposeRows (const double* const* v, int i, Doubles* rows) noexcept
{
    Doubles r[8];
    for (int k = 0; k < 8; ++k)
        r[k] = _mm512_loadu_pd (v[k] + i);
    const Doubles t0 = _mm512_unpacklo_pd (r[0], r[1]), t1 = _mm512_unpackhi_pd (r[0], r[1]);
    const Doubles t2 = _mm512_unpacklo_pd (r[2], r[3]), t3 = _mm512_unpackhi_pd (r[2], r[3]);
    const Doubles t4 = _mm512_unpacklo_pd (r[4], r[5]), t5 = _mm512_unpackhi_pd (r[4], r[5]);
    const Doubles t6 = _mm512_unpacklo_pd (r[6], r[7]), t7 = _mm512_unpackhi_pd (r[6], r[7]);
    // t0 holds elements 0, 2, 4 and 6 of voices 0 and 1, one element per 128-bit lane. Selector
    // 0x88 picks lanes 0 and 2 of each operand and 0xdd lanes 1 and 3, so u0 holds elements 0 and
    // 4 of voices 0 to 3, and u1 elements 2 and 6.
    const Doubles u0 = _mm512_shuffle_f64x2 (t0, t2, 0x88), u1 = _mm512_shuffle_f64x2 (t0, t2, 0xdd);
    const Doubles u2 = _mm512_shuffle_f64x2 (t1, t3, 0x88), u3 = _mm512_shuffle_f64x2 (t1, t3, 0xdd);
    const Doubles u4 = _mm512_shuffle_f64x2 (t4, t6, 0x88), u5 = _mm512_shuffle_f64x2 (t4, t6, 0xdd);
    const Doubles u6 = _mm512_shuffle_f64x2 (t5, t7, 0x88), u7 = _mm512_shuffle_f64x2 (t5, t7, 0xdd);
    // The same selectors split the elements once more: lanes 0 and 2 of u0 and u4 are element 0 of
    // all eight voices, lanes 1 and 3 element 4. Hence the rows come out in the order 0, 4, 2, 6,
    // 1, 5, 3, 7.
    rows[0] = _mm512_shuffle_f64x2 (u0, u4, 0x88);
    rows[4] = _mm512_shuffle_f64x2 (u0, u4, 0xdd);
    rows[2] = _mm512_shuffle_f64x2 (u1, u5, 0x88);
    rows[6] = _mm512_shuffle_f64x2 (u1, u5, 0xdd);
    rows[1] = _mm512_shuffle_f64x2 (u2, u6, 0x88);
    rows[5] = _mm512_shuffle_f64x2 (u2, u6, 0xdd);
    rows[3] = _mm512_shuffle_f64x2 (u3, u7, 0x88);
    rows[7] = _mm512_shuffle_f64x2 (u3, u7, 0xdd);
}

VORN_MOVES void loadPairs (const double* const* p, Doubles& firsts, Doubles& seconds) noexcept
{
    __m256d q[4];
    for (int j = 0; j < 4; ++j)
        q[j] = _mm256_set_m128d (_mm_loadu_pd (p[2 * j + 1]), _mm_loadu_pd (p[2 * j]));
    // {a, b} of voices 0 to 3, then 4 to 7.
    const Doubles a = _mm512_insertf64x4 (_mm512_castpd256_pd512 (q[0]), q[1], 1);
    const Doubles b = _mm512_insertf64x4 (_mm512_castpd256_pd512 (q[2]), q[3], 1);
    // Indexes 0 to 7 select from a and 8 to 15 from b, listed from the highest position down. Even
    // indexes pick the firsts, odd ones the seconds.
    firsts = _mm512_permutex2var_pd (a, _mm512_set_epi64 (14, 12, 10, 8, 6, 4, 2, 0), b);
    seconds = _mm512_permutex2var_pd (a, _mm512_set_epi64 (15, 13, 11, 9, 7, 5, 3, 1), b);
}

VORN_MOVES void storePairs (Doubles firsts, Doubles seconds, double* const* p) noexcept
{
    // Here 0 to 7 select from firsts and 8 to 15 from seconds. Read from the right, 0, 8, 1, 9 lay
    // the pairs of voices 0 and 1 side by side; b does the same for voices 4 to 7.
    const Doubles a = _mm512_permutex2var_pd (firsts, _mm512_set_epi64 (11, 3, 10, 2, 9, 1, 8, 0), seconds);
    const Doubles b = _mm512_permutex2var_pd (firsts, _mm512_set_epi64 (15, 7, 14, 6, 13, 5, 12, 4), seconds);
    _mm_storeu_pd (p[0], _mm512_extractf64x2_pd (a, 0));
    _mm_storeu_pd (p[1], _mm512_extractf64x2_pd (a, 1));
    _mm_storeu_pd (p[2], _mm512_extractf64x2_pd (a, 2));
    _mm_storeu_pd (p[3], _mm512_extractf64x2_pd (a, 3));
    _mm_storeu_pd (p[4], _mm512_extractf64x2_pd (b, 0));
    _mm_storeu_pd (p[5], _mm512_extractf64x2_pd (b, 1));
    _mm_storeu_pd (p[6], _mm512_extractf64x2_pd (b, 2));
    _mm_storeu_pd (p[7], _mm512_extractf64x2_pd (b, 3));
}

// Voices 0 to 3 and 4 to 7 transposed in the two halves side by side.
VORN_MOVES void loadFourRows (const float* const* v, int i, HalfFloats* rows) noexcept
{
    const __m256 r0 = _mm256_set_m128 (_mm_loadu_ps (v[4] + i), _mm_loadu_ps (v[0] + i));
    const __m256 r1 = _mm256_set_m128 (_mm_loadu_ps (v[5] + i), _mm_loadu_ps (v[1] + i));
    const __m256 r2 = _mm256_set_m128 (_mm_loadu_ps (v[6] + i), _mm_loadu_ps (v[2] + i));
    const __m256 r3 = _mm256_set_m128 (_mm_loadu_ps (v[7] + i), _mm_loadu_ps (v[3] + i));
    // The unpacks stay within 128-bit halves, so voices 0 to 3 never mix with 4 to 7. t0 starts
    // with sub-samples i and i + 1 of voices 0 and 1, interleaved; the casts change no bits and
    // let such float pairs move as one double.
    const __m256d t0 = _mm256_castps_pd (_mm256_unpacklo_ps (r0, r1)), t1 = _mm256_castps_pd (_mm256_unpackhi_ps (r0, r1));
    const __m256d t2 = _mm256_castps_pd (_mm256_unpacklo_ps (r2, r3)), t3 = _mm256_castps_pd (_mm256_unpackhi_ps (r2, r3));
    rows[0] = _mm256_castpd_ps (_mm256_unpacklo_pd (t0, t2));
    rows[1] = _mm256_castpd_ps (_mm256_unpackhi_pd (t0, t2));
    rows[2] = _mm256_castpd_ps (_mm256_unpacklo_pd (t1, t3));
    rows[3] = _mm256_castpd_ps (_mm256_unpackhi_pd (t1, t3));
}

VORN_MOVES void storeFourRows (const HalfFloats* rows, int i, float* const* v) noexcept
{
    const __m256d t0 = _mm256_castps_pd (_mm256_unpacklo_ps (rows[0], rows[1]));
    const __m256d t1 = _mm256_castps_pd (_mm256_unpackhi_ps (rows[0], rows[1]));
    const __m256d t2 = _mm256_castps_pd (_mm256_unpacklo_ps (rows[2], rows[3]));
    const __m256d t3 = _mm256_castps_pd (_mm256_unpackhi_ps (rows[2], rows[3]));
    const __m256 r[4] { _mm256_castpd_ps (_mm256_unpacklo_pd (t0, t2)), _mm256_castpd_ps (_mm256_unpackhi_pd (t0, t2)),
                        _mm256_castpd_ps (_mm256_unpacklo_pd (t1, t3)), _mm256_castpd_ps (_mm256_unpackhi_pd (t1, t3)) };
    // Register k carries voice k in its low half and voice k + 4 in its high half.
    for (int k = 0; k < 4; ++k)
    {
        _mm_storeu_ps (v[k] + i, _mm256_castps256_ps128 (r[k]));
        _mm_storeu_ps (v[k + 4] + i, _mm256_extractf128_ps (r[k], 1));
    }
}

 #undef VORN_MOVES
} // namespace vorn::lanes::w512

#endif
