#pragma once

#include "engine/dsp/MathConstants.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/FloatLanes.h"

#if VORN_FLOAT_LANES_SSE2

 #include <emmintrin.h>

namespace vorn::phaseLanes
{

/** Two phases (doubles) in SSE2 lanes, for the table reads' wrap and the effects' sweeps (the phase
    shaping's lanes are in PhaseShapingKernels): each function gives in each lane exactly what its
    scalar counterpart (wrapPhase, exp2Polynomial, cycleSine) gives for the lane's inputs, where its
    mask of lanes (bit i for lane i) says the lane is in the range the vector form covers; the caller
    takes the scalar function for the other lanes. SSE2 only, so no fused operations: one IEEE
    operation per lane, as the scalar code does. */
using Lanes = __m128d;

inline Lanes broadcast (double x) noexcept { return _mm_set1_pd (x); }

/** The rounding shift of the scalar code: adding and taking away 1.5 x 2^52 rounds to an integer. */
inline Lanes roundToInteger (Lanes x) noexcept
{
    const Lanes shift = _mm_set1_pd (roundingShift);
    return _mm_sub_pd (_mm_add_pd (x, shift), shift);
}

/** a + v b, as the scalar polynomials' terms. */
inline Lanes term (Lanes v, double a, double b) noexcept { return _mm_add_pd (_mm_set1_pd (a), _mm_mul_pd (v, _mm_set1_pd (b))); }

inline Lanes absolute (Lanes x) noexcept { return _mm_andnot_pd (_mm_set1_pd (-0.0), x); }

/** wrapPhase for lanes with |x| < 2^51 (the lanes of the returned mask; NaN and huge values are
    not): x less the floor of x, a zero of either sign giving +0 as the scalar code does. */
inline Lanes wrap (Lanes x, int& inRange) noexcept
{
    inRange = _mm_movemask_pd (_mm_cmplt_pd (absolute (x), _mm_set1_pd (0x1p51)));
    const Lanes rounded = roundToInteger (x);
    const Lanes whole = _mm_sub_pd (rounded, _mm_and_pd (_mm_cmpgt_pd (rounded, x), _mm_set1_pd (1.0)));
    // Inside (0, 1) whole is 0 and x comes back unchanged; adding +0 only turns -0 into +0.
    return _mm_add_pd (_mm_sub_pd (x, whole), _mm_setzero_pd());
}

/** exp2Polynomial, lane by lane, for lanes in [-1022, 1023]. */
inline Lanes exp2Polynomial (Lanes x) noexcept
{
    const Lanes shift = _mm_set1_pd (roundingShift);
    const Lanes shifted = _mm_add_pd (x, shift);
    const Lanes k = _mm_sub_pd (shifted, shift);
    const Lanes f = _mm_sub_pd (x, k);
    const Lanes f2 = _mm_mul_pd (f, f);
    const Lanes f4 = _mm_mul_pd (f2, f2);
    constexpr const double* c = exp2PolynomialDetail::coefficients;
    const Lanes r = _mm_add_pd (_mm_add_pd (term (f, c[0], c[1]), _mm_mul_pd (f2, term (f, c[2], c[3]))),
                                _mm_mul_pd (f4, _mm_add_pd (term (f, c[4], c[5]), _mm_mul_pd (f2, _mm_set1_pd (c[6])))));
    const Lanes e = _mm_add_pd (_mm_set1_pd (1.0), _mm_mul_pd (f, r));

    // 2^k through the exponent bits: the low 12 bits of k + 1023 (k sits in the low bits of shifted).
    const __m128i scaleBits = _mm_slli_epi64 (_mm_add_epi64 (_mm_castpd_si128 (shifted), _mm_set1_epi64x (1023)), 52);
    return _mm_mul_pd (e, _mm_castsi128_pd (scaleBits));
}

/** cycleSine, lane by lane, for any lanes (NaN and infinities give NaN as the scalar code does). */
inline Lanes cycleSine (Lanes x) noexcept
{
    const Lanes r = _mm_sub_pd (x, roundToInteger (x));
    const Lanes a = absolute (r);
    const Lanes folded = _mm_sub_pd (_mm_set1_pd (0.5), a);
    const Lanes upper = _mm_cmpgt_pd (a, _mm_set1_pd (0.25));
    const Lanes magnitude = _mm_or_pd (_mm_and_pd (upper, folded), _mm_andnot_pd (upper, a));
    const Lanes signBit = _mm_set1_pd (-0.0);
    const Lanes q = _mm_or_pd (_mm_andnot_pd (signBit, magnitude), _mm_and_pd (signBit, r));
    const Lanes z = _mm_mul_pd (q, q);
    const Lanes z2 = _mm_mul_pd (z, z);
    constexpr const double* c = cycleSineDetail::coefficients;
    const Lanes low = term (z, c[0], c[1]);
    const Lanes middle = term (z, c[2], c[3]);
    const Lanes high = term (z, c[4], c[5]);
    return _mm_mul_pd (q, _mm_add_pd (low, _mm_mul_pd (z2, _mm_add_pd (middle, _mm_mul_pd (z2, high)))));
}

} // namespace vorn::phaseLanes

#endif
