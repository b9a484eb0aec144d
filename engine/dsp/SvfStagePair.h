#pragma once

#include "engine/dsp/SvfStage.h"

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define VORN_SVF_PAIR_SSE2 1
#else
 #define VORN_SVF_PAIR_SSE2 0
#endif

#if VORN_SVF_PAIR_SSE2

namespace vorn
{

/** The constants of two stages, stage a's in the low lane and stage b's in the high one. */
struct SvfCoefficientPair
{
    __m128d k, a1, a2, a3;

    static SvfCoefficientPair of (const SvfCoefficients& a, const SvfCoefficients& b) noexcept
    {
        const __m128d ka = _mm_loadu_pd (&a.k), kb = _mm_loadu_pd (&b.k);   // (k, a1)
        const __m128d aa = _mm_loadu_pd (&a.a2), ab = _mm_loadu_pd (&b.a2); // (a2, a3)
        return { _mm_unpacklo_pd (ka, kb), _mm_unpackhi_pd (ka, kb), _mm_unpacklo_pd (aa, ab), _mm_unpackhi_pd (aa, ab) };
    }
};

/** SvfSignals of two stages, one per lane. */
struct SvfSignalPair
{
    __m128d lowpass, highpass, bandpass;
};

/** Two SvfStages side by side, one per lane: each lane steps and flushes as SvfStage does, bit for bit
    (one IEEE operation per lane and step of the scalar code, in the same order, never fused). */
struct SvfStagePair
{
    __m128d s1, s2;

    static SvfStagePair of (const SvfStage& a, const SvfStage& b) noexcept
    {
        return { _mm_set_pd (b.s1, a.s1), _mm_set_pd (b.s2, a.s2) };
    }

    void storeTo (SvfStage& a, SvfStage& b) const noexcept
    {
        _mm_storel_pd (&a.s1, s1);
        _mm_storeh_pd (&b.s1, s1);
        _mm_storel_pd (&a.s2, s2);
        _mm_storeh_pd (&b.s2, s2);
    }

    static __m128d magnitude (__m128d x) noexcept { return _mm_andnot_pd (_mm_set1_pd (-0.0), x); }

    /** SvfStage::flushTiny in the lanes set in the mask (all bits set or clear per lane). */
    void flushTiny (__m128d lanes) noexcept
    {
        const __m128d tiny = _mm_set1_pd (1.0e-100);
        s1 = _mm_andnot_pd (_mm_and_pd (lanes, _mm_cmplt_pd (magnitude (s1), tiny)), s1);
        s2 = _mm_andnot_pd (_mm_and_pd (lanes, _mm_cmplt_pd (magnitude (s2), tiny)), s2);
    }

    /** SvfStage::step in each lane: a lane whose states leave the healthy range is cleared and gives 0. */
    SvfSignalPair step (__m128d x, const SvfCoefficientPair& c) noexcept
    {
        const __m128d v3 = _mm_sub_pd (x, s2);
        const __m128d bp = _mm_add_pd (_mm_mul_pd (c.a1, s1), _mm_mul_pd (c.a2, v3));
        const __m128d lp = _mm_add_pd (s2, _mm_add_pd (_mm_mul_pd (c.a2, s1), _mm_mul_pd (c.a3, v3)));
        const __m128d n1 = _mm_sub_pd (_mm_add_pd (bp, bp), s1);
        const __m128d n2 = _mm_sub_pd (_mm_add_pd (lp, lp), s2);

        // Compared as the scalar step does: false for NaN, so such a lane is cleared too. The usual case
        // branches past the masks, keeping them off the chain of dependent steps.
        const __m128d limit = _mm_set1_pd (1.0e8);
        const __m128d healthy = _mm_and_pd (_mm_cmple_pd (magnitude (n1), limit), _mm_cmple_pd (magnitude (n2), limit));
        const __m128d kbp = _mm_mul_pd (c.k, bp);
        const __m128d hp = _mm_sub_pd (_mm_sub_pd (x, kbp), lp);
        if (_mm_movemask_pd (healthy) == 3)
        {
            s1 = n1;
            s2 = n2;
            return { lp, hp, kbp };
        }
        s1 = _mm_and_pd (healthy, n1);
        s2 = _mm_and_pd (healthy, n2);
        return { _mm_and_pd (healthy, lp), _mm_and_pd (healthy, hp), _mm_and_pd (healthy, kbp) };
    }
};

} // namespace vorn

#endif
