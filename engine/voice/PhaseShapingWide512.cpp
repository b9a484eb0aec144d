/*
 * Shapes phases, folds values and works out bend exponents eight lanes at a time with AVX-512.
 * Phases go through wrap, bend, asymmetry, sync and distortion in that order, with the output
 * array as the working store between passes. Beside it a mask per eight phases records which lanes
 * stayed within the vector forms' ranges; it ends up in scalarLanes, and the caller reshapes the
 * marked phases. The fold instead repairs its own out-of-range lanes with wavefold. Builds for
 * other targets get empty functions.
 */
#include "engine/voice/PhaseShapingWide512.h"
#include "engine/dsp/MathConstants.h"
#include "engine/dsp/FloatLanes512.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/voice/OscillatorShaping.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

namespace vorn
{
namespace
{
// The lanes of PhaseShapingLanes.inc's fused form eight at a time: each helper the same operations in
// the same order, the lane masks in mask registers rather than in bits of an int. A count of 4 left
// over takes the low four lanes through masked loads and stores (the other four compute on zeros and
// are never stored).
namespace avx512Lanes
{
// Lets these functions use AVX-512 without building the whole program for it. Each helper and
// lambda that uses the intrinsics carries it, as the compiler refuses to inline them into a
// function without the target. The processor must have these features before any of this runs.
#define S __attribute__ ((target ("avx512f,avx512dq,avx512bw,avx512vl,avx2,fma")))
using Wide = __m512d;
using Lanes = __mmask8;

S inline Wide set1 (double x) noexcept { return _mm512_set1_pd (x); }
S inline Wide absolute (Wide x) noexcept { return _mm512_andnot_pd (set1 (-0.0), x); }
S inline Wide floorOf (Wide x) noexcept { return _mm512_roundscale_pd (x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
S inline Wide roundToInteger (Wide x) noexcept
{
    // Adding the large constant pushes the fraction bits out of the mantissa, and subtracting it
    // leaves the nearest integer. This needs the default rounding mode, an x small against the
    // constant, and a compiler that does not cancel the two operations.
    const Wide shift = set1 (roundingShift);
    return _mm512_sub_pd (_mm512_add_pd (x, shift), shift);
}
// The intrinsic takes its last operand where a bit is set, hence b before a: a set bit gives a.
S inline Wide select (Lanes mask, Wide a, Wide b) noexcept { return _mm512_mask_blend_pd (mask, b, a); }

// The lanes of the eight from some i on that lie within count (left the count from i).
S inline Lanes lanesOf (int left) noexcept { return left >= 8 ? (Lanes) 0xff : (Lanes) ((1u << left) - 1u); }
// Lanes outside m read as zero and their memory is not touched, so a remainder of four never reads
// past the array's end.
S inline Wide load (const double* p, Lanes m) noexcept { return m == 0xff ? _mm512_loadu_pd (p) : _mm512_maskz_loadu_pd (m, p); }
S inline void store (double* p, Lanes m, Wide v) noexcept
{
    // The masked store leaves memory beyond the run as it was; the full mask takes the plain
    // store.
    if (m == 0xff)
        _mm512_storeu_pd (p, v);
    else
        _mm512_mask_storeu_pd (p, m, v);
}

// a b + c, fused or with the product and the sum each rounded.
template <bool fusedForm>
S inline Wide mulAdd (Wide a, Wide b, Wide c) noexcept
{
    // The unfused form serves bendExponentsEight, whose results have to match the scalar code's
    // bits; the phase shaping takes the fused one.
    if constexpr (fusedForm)
        return _mm512_fmadd_pd (a, b, c);
    else
        return _mm512_add_pd (_mm512_mul_pd (a, b), c);
}

// a + v b.
template <bool fusedForm>
S inline Wide term (Wide v, double a, double b) noexcept { return mulAdd<fusedForm> (v, set1 (b), set1 (a)); }

// x wrapped into [0, 1], with inRange the lanes where the vector wrap holds.
S inline Wide wrapWithMask (Wide x, Lanes& inRange) noexcept
{
    // The ordered compare is false for a NaN, so NaNs and infinities leave the range along with
    // large phases. -0.25 becomes -0.25 - (-1) = 0.75; a tiny negative phase rounds up to exactly
    // 1, which is why the interval is closed.
    inRange = _mm512_cmp_pd_mask (absolute (x), set1 (0x1p51), _CMP_LT_OQ);
    return _mm512_sub_pd (x, floorOf (x));
}

// The bytes of scalarLanes for the lanes of m: 1 where a lane is not in allInRange.
S inline void storeScalarLanes (Lanes allInRange, Lanes m, std::uint8_t* scalarLanes) noexcept
{
    // With allInRange 0xfb only lane 2 is missing, so byte 2 becomes 1 and the others 0. Bytes
    // outside m are not written.
    const __m128i bytes = _mm_maskz_set1_epi8 ((__mmask16) (~allInRange & 0xff), 1);
    _mm_mask_storeu_epi8 (scalarLanes, (__mmask16) m, bytes);
}

// Splits x into 2^k m with m from sqrt(1/2) up to sqrt(2), then adds k to a polynomial for log2 m.
// It holds for positive normal numbers only; powerOfTwo masks out the lanes where p is zero or too
// small.
S inline Wide log2Polynomial (Wide x) noexcept
{
    constexpr long long bias = 1024ll << 52;
    const __m512i bits = _mm512_castpd_si512 (x);
    // Taking away the bits of sqrt(1/2) makes the exponent field step at that value instead of at
    // 1, and the bias keeps the field positive for the logical shift. For x = 0.25 the top twelve
    // bits are 1022, so k = 1022 - 1024 = -2, and m comes out as 1.
    const __m512i offset = _mm512_sub_epi64 (bits, _mm512_set1_epi64 (0x3fe6a09e667f3bcdll - bias));
    // The integer is placed in the low mantissa bits of 2^52, which makes it a double without a
    // conversion; subtracting 2^52 + 1024 then leaves k.
    const __m512i biasedExponent = _mm512_or_si512 (_mm512_srli_epi64 (offset, 52), _mm512_castpd_si512 (set1 (0x1p52)));
    const Wide exponent = _mm512_sub_pd (_mm512_castsi512_pd (biasedExponent), set1 (0x1p52 + 1024.0));
    const __m512i mantissaBits = _mm512_add_epi64 (_mm512_and_si512 (offset, _mm512_set1_epi64 (0x000fffffffffffffll)),
                                                   _mm512_set1_epi64 (0x3fe6a09e667f3bcdll));
    const Wide m = _mm512_castsi512_pd (mantissaBits);

    const Wide one = set1 (1.0);
    constexpr const double* c = log2PolynomialDetail::coefficients;
    // log2 m is an odd series in s = (m - 1) / (m + 1), whose size stays below 0.172 here, so four
    // coefficients in s^2 are used. A power of two has s = 0 and gives exactly k.
    const Wide s = _mm512_div_pd (_mm512_sub_pd (m, one), _mm512_add_pd (m, one));
    const Wide z = _mm512_mul_pd (s, s);
    return mulAdd<true> (s, mulAdd<true> (z, mulAdd<true> (z, term<true> (z, c[2], c[3]), set1 (c[1])), set1 (c[0])), exponent);
}

// Splits x into the nearest integer k and a rest f within -0.5..0.5, and multiplies a polynomial
// for 2^f by 2^k. For x = -1.25, k = -1 and f = -0.25, so the result is about 0.841 x 0.5 = 0.42.
// k has to stay within -1022..1023, or the exponent field built below is not that of a normal
// number.
template <bool fusedForm>
S inline Wide exp2Polynomial (Wide x) noexcept
{
    const Wide shift = set1 (roundingShift);
    const Wide shifted = _mm512_add_pd (x, shift);
    const Wide k = _mm512_sub_pd (shifted, shift);
    const Wide f = _mm512_sub_pd (x, k);
    const Wide f2 = _mm512_mul_pd (f, f);
    const Wide f4 = _mm512_mul_pd (f2, f2);
    constexpr const double* c = exp2PolynomialDetail::coefficients;
    // The terms are grouped in pairs to shorten the dependency chain. Regrouping them changes the
    // rounding, and with it the bits that the unfused form has to share with the scalar code.
    const Wide r = mulAdd<fusedForm> (f4, mulAdd<fusedForm> (f2, set1 (c[6]), term<fusedForm> (f, c[4], c[5])),
                                      mulAdd<fusedForm> (f2, term<fusedForm> (f, c[2], c[3]), term<fusedForm> (f, c[0], c[1])));
    const Wide e = mulAdd<fusedForm> (f, r, set1 (1.0));
    // The low bits of shifted still hold k as an integer. Adding 1023 and moving it up 52 places
    // makes it the exponent field of 2^k, while the higher bits fall off the top.
    const __m512i scaleBits = _mm512_slli_epi64 (_mm512_add_epi64 (_mm512_castpd_si512 (shifted), _mm512_set1_epi64 (1023)), 52);
    return _mm512_mul_pd (e, _mm512_castsi512_pd (scaleBits));
}

// The power's first half (powerOfTwo of the four-lane form).
S inline Wide powerOfTwo (Wide p, Wide exponent, Lanes wrapped, Lanes& inRange) noexcept
{
    // Zero and tiny phases have no usable logarithm here, so they leave the range, as do lanes the
    // wrap already gave up.
    const Lanes inside = _mm512_mask_cmp_pd_mask (wrapped, p, set1 (0x1p-1000), _CMP_GE_OQ);
    const Wide y = _mm512_mul_pd (exponent, log2Polynomial (p));
    // A power below 2^-1022 would be subnormal, which the exponent field cannot express: p = 2^-20
    // with exponent 60 gives y = -1200. Such a lane goes to the scalar code, and the clamp merely
    // keeps its unused arithmetic within exp2Polynomial's range.
    const Lanes normal = _mm512_cmp_pd_mask (y, set1 (-1022.0), _CMP_GE_OQ);
    inRange = inside & normal;
    return _mm512_max_pd (y, set1 (-1022.0));
}

S inline Wide cycleSine (Wide x) noexcept
{
    // Reduces x to r within -0.5..0.5 of the nearest whole cycle, then mirrors about the quarter
    // cycle so that q stays within -0.25..0.25 with r's sign. x = 0.4 gives q = 0.1, where the
    // sine is the same, and x = 0.9 gives q = -0.1. The polynomial in q^2 times q keeps the result
    // odd.
    const Wide r = _mm512_sub_pd (x, roundToInteger (x));
    const Wide a = absolute (r);
    const Wide signBit = set1 (-0.0);
    const Wide q = _mm512_or_pd (_mm512_min_pd (a, _mm512_sub_pd (set1 (0.5), a)), _mm512_and_pd (signBit, r));
    const Wide z = _mm512_mul_pd (q, q);
    constexpr const double* c = cycleSineDetail::coefficients;
    Wide h = term<true> (z, c[4], c[5]);
    for (int j = 3; j >= 0; --j)
        h = mulAdd<true> (z, h, set1 (c[j]));
    return _mm512_mul_pd (q, h);
}

S inline Wide asymmetric (Wide p, Wide knee, Wide rise, Wide fall) noexcept
{
    // Both lines are worked out and the compare picks one, as knee and slopes differ from lane to
    // lane. With knee 0.6 and fall 1.25, p = 0.8 gives 0.2 x 1.25 + 0.5 = 0.75.
    return select (_mm512_cmp_pd_mask (p, knee, _CMP_LT_OQ), _mm512_mul_pd (p, rise),
                   mulAdd<true> (_mm512_sub_pd (p, knee), fall, set1 (0.5)));
}

S inline Wide distorted (Wide p, Wide amount) noexcept
{
    return mulAdd<true> (_mm512_mul_pd (cycleSine (p), amount), set1 (0.45), p);
}

// shapeFour: the steps one at a time over the whole run, 64 phases at a time.
S void shapeEight (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept
{
    // Each step is a separate loop over 64 phases, held in shaped between loops. Since the eights
    // do not depend on one another, the processor can overlap their long operation chains.
    constexpr int block = 64;
    const Wide exponent = set1 (s.exponent), knee = set1 (s.knee), rise = set1 (s.rise), fall = set1 (s.fall);
    const Wide sync = set1 (s.syncMultiple);
    // Phases reach the sync step within [0, 1], so a multiple below 2^40 keeps the product far
    // inside the vector wrap's 2^51 and needs no check per lane. A NaN multiple fails both
    // compares and takes the checked path.
    const bool syncInRange = s.syncMultiple > -0x1p40 && s.syncMultiple < 0x1p40;
    // The two lines cross at the knee, so with rise >= fall the lower one is right on both sides,
    // and otherwise the higher one. With knee 0.25, rise 2 and fall 2/3, p = 0.1 gives 0.2 and
    // 0.4, and the minimum 0.2 is the rising line.
    const bool lowerLine = s.rise >= s.fall;
    const Wide distortionScale = set1 (s.distortionAmount * 0.45);
    enum Pass { wrapping, powering, bending, distorting };
    // The pass that ends the chain also writes scalarLanes, when ranges is complete. A step added
    // to the chain needs its place here, or the marks would be written too early or not at all.
    const Pass last = s.distortion ? distorting : s.asymmetry || s.sync ? bending : s.bend ? powering : wrapping;
    for (int start = 0; start < n; start += block)
    {
        const int count = n - start < block ? n - start : block;
        const double* from = phases + start;
        double* to = shaped + start;
        std::uint8_t* scalar = scalarLanes + start;
        Lanes ranges[block / 8]; // per eight phases, the lanes every step so far kept in its range

        // The first bend pass leaves the clamped exponent x log2 p in shaped, not a phase; the
        // second one raises 2 to it. Either branch fills ranges afresh for this block, and later
        // steps can only clear bits.
        if (s.bend)
            for (int i = 0; i < count; i += 8)
            {
                const Lanes m = lanesOf (count - i);
                Lanes wrapped;
                const Wide p = wrapWithMask (load (from + i, m), wrapped);
                store (to + i, m, powerOfTwo (p, exponent, wrapped, ranges[i / 8]));
            }
        else
            for (int i = 0; i < count; i += 8)
            {
                const Lanes m = lanesOf (count - i);
                const Wide p = wrapWithMask (load (from + i, m), ranges[i / 8]);
                store (to + i, m, p);
                if (last == wrapping)
                    storeScalarLanes (ranges[i / 8], m, scalar + i);
            }
        if (s.bend)
            for (int i = 0; i < count; i += 8)
            {
                const Lanes m = lanesOf (count - i);
                store (to + i, m, exp2Polynomial<true> (load (to + i, m)));
                if (last == powering)
                    storeScalarLanes (ranges[i / 8], m, scalar + i);
            }
        // The switches are types, so each combination compiles to its own loop without a test per
        // eight phases.
        const auto asymmetryAndSync = [&] (auto asymmetryOn, auto syncOn, auto lower) S
        {
            for (int i = 0; i < count; i += 8)
            {
                const Lanes m = lanesOf (count - i);
                Wide p = load (to + i, m);
                if constexpr (asymmetryOn)
                {
                    const Wide falling = mulAdd<true> (_mm512_sub_pd (p, knee), fall, set1 (0.5));
                    p = lower ? _mm512_min_pd (_mm512_mul_pd (p, rise), falling) : _mm512_max_pd (_mm512_mul_pd (p, rise), falling);
                }
                if constexpr (syncOn)
                {
                    // No range mask is needed: this branch is reached only when syncInRange holds.
                    const Wide synced = _mm512_mul_pd (sync, p);
                    p = _mm512_sub_pd (synced, floorOf (synced));
                }
                store (to + i, m, p);
                if (last == bending)
                    storeScalarLanes (ranges[i / 8], m, scalar + i);
            }
        };
        using On = std::true_type;
        using Off = std::false_type;
        // With a huge multiple the asymmetry runs alone first, then a wrap that checks each lane.
        // Any marks the asymmetry pass wrote are overwritten by the loop below with the narrowed
        // ranges.
        if (s.sync && ! syncInRange)
        {
            if (s.asymmetry)
                lowerLine ? asymmetryAndSync (On(), Off(), On()) : asymmetryAndSync (On(), Off(), Off());
            for (int i = 0; i < count; i += 8)
            {
                const Lanes m = lanesOf (count - i);
                Lanes inRange;
                store (to + i, m, wrapWithMask (_mm512_mul_pd (sync, load (to + i, m)), inRange));
                ranges[i / 8] &= inRange;
                if (last == bending)
                    storeScalarLanes (ranges[i / 8], m, scalar + i);
            }
        }
        else if (s.asymmetry && s.sync)
            lowerLine ? asymmetryAndSync (On(), On(), On()) : asymmetryAndSync (On(), On(), Off());
        else if (s.asymmetry)
            lowerLine ? asymmetryAndSync (On(), Off(), On()) : asymmetryAndSync (On(), Off(), Off());
        else if (s.sync)
            asymmetryAndSync (Off(), On(), Off());
        if (s.distortion)
            for (int i = 0; i < count; i += 8)
            {
                const Lanes m = lanesOf (count - i);
                const Wide p = load (to + i, m);
                // The result is not wrapped again and can lie outside [0, 1]. ranges stays as it
                // was, since this step has no range limit of its own.
                store (to + i, m, mulAdd<true> (cycleSine (p), distortionScale, p));
                storeScalarLanes (ranges[i / 8], m, scalar + i);
            }
    }
}

// shapeMovingSteps: each lane its own sub-sample's steps and constants; sameSteps: every sub-sample
// takes the steps chunkSteps. any and every are the steps taken by any and by every lane of each eight.
template <bool sameSteps>
S inline __attribute__ ((always_inline)) void shapeMovingSteps (const double* phases, int n, const MovingRunLanes& l, int chunkSteps,
                                                                const std::uint8_t* any, const std::uint8_t* every,
                                                                double* shaped, std::uint8_t* scalarLanes) noexcept
{
    constexpr int size = MovingRunLanes::size;
    Lanes ranges[size / 8]; // per eight phases, the lanes every step so far kept in its range
    // The lanes of the eight from i on (within m) whose sub-samples take step.
    const auto taking = [&l] (int i, Lanes m, int step) S
    {
        // Reads the step bytes of the lanes within m only, and sets a lane's bit where its byte
        // contains step.
        const __m128i steps = _mm_maskz_loadu_epi8 ((__mmask16) m, l.steps + i);
        return (Lanes) _mm_test_epi8_mask (steps, _mm_set1_epi8 ((char) step));
    };
    const auto anyTakes = [&] (int i, int step) S { return sameSteps ? (chunkSteps & step) != 0 : (any[i / 8] & step) != 0; };
    const auto take = [&] (int i, Lanes m, int step, Wide result, Lanes resultInRange) S
    {
        // Where every lane takes the step the result is stored outright, which saves reading the
        // step bytes and the old values.
        if (sameSteps || (every[i / 8] & step) != 0)
        {
            ranges[i / 8] &= resultInRange;
            store (shaped + i, m, result);
            return;
        }
        const Lanes on = taking (i, m, step);
        // A lane that skips the step keeps its mark whatever the unused result did. With on = 0x0f
        // and resultInRange = 0x3c the mask is 0x3c | 0xf0 = 0xfc, so only lanes 0 and 1 drop out.
        ranges[i / 8] &= resultInRange | (Lanes) ~on;
        store (shaped + i, m, select (on, result, load (shaped + i, m)));
    };

    if (sameSteps && (chunkSteps & MovingRunLanes::bendStep) != 0)
        for (int i = 0; i < n; i += 8)
        {
            // The wrap and both halves of the power in one pass (the eights' chains are independent).
            const Lanes m = lanesOf (n - i);
            Lanes wrapped;
            const Wide p = wrapWithMask (load (phases + i, m), wrapped);
            store (shaped + i, m, exp2Polynomial<true> (powerOfTwo (p, load (l.exponent + i, m), wrapped, ranges[i / 8])));
        }
    else
        for (int i = 0; i < n; i += 8)
        {
            const Lanes m = lanesOf (n - i);
            store (shaped + i, m, wrapWithMask (load (phases + i, m), ranges[i / 8]));
        }
    // With mixed steps the wrapped phases have to survive in shaped for the lanes that do not
    // bend, so the half-finished powers wait in twos. Both loops skip the same eights; an entry of
    // twos or powerRanges that was not filled is not read.
    if (! sameSteps && (chunkSteps & MovingRunLanes::bendStep) != 0)
    {
        double twos[size];
        Lanes powerRanges[size / 8];
        for (int i = 0; i < n; i += 8)
            if (anyTakes (i, MovingRunLanes::bendStep))
            {
                const Lanes m = lanesOf (n - i);
                // The full mask stands in for the wrap's, as lanes outside the wrap have already
                // lost their bit in ranges.
                store (twos + i, m, powerOfTwo (load (shaped + i, m), load (l.exponent + i, m), (Lanes) 0xff, powerRanges[i / 8]));
            }
        for (int i = 0; i < n; i += 8)
            if (anyTakes (i, MovingRunLanes::bendStep))
            {
                const Lanes m = lanesOf (n - i);
                take (i, m, MovingRunLanes::bendStep, exp2Polynomial<true> (load (twos + i, m)), powerRanges[i / 8]);
            }
    }
    if ((chunkSteps & (MovingRunLanes::asymmetryStep | MovingRunLanes::syncStep)) != 0)
        for (int i = 0; i < n; i += 8)
        {
            const Lanes m = lanesOf (n - i);
            // The asymmetry is stored before the sync step loads shaped again, so a lane with both
            // steps syncs its bent phase. The full mask says that the asymmetry has no range to
            // leave.
            if (anyTakes (i, MovingRunLanes::asymmetryStep))
            {
                const Wide p = load (shaped + i, m);
                take (i, m, MovingRunLanes::asymmetryStep, asymmetric (p, load (l.knee + i, m), load (l.rise + i, m), load (l.fall + i, m)),
                      (Lanes) 0xff);
            }
            if (anyTakes (i, MovingRunLanes::syncStep))
            {
                Lanes inRange;
                const Wide synced = wrapWithMask (_mm512_mul_pd (load (l.sync + i, m), load (shaped + i, m)), inRange);
                take (i, m, MovingRunLanes::syncStep, synced, inRange);
            }
        }
    if ((chunkSteps & MovingRunLanes::distortionStep) != 0)
        for (int i = 0; i < n; i += 8)
            if (anyTakes (i, MovingRunLanes::distortionStep))
            {
                const Lanes m = lanesOf (n - i);
                take (i, m, MovingRunLanes::distortionStep, distorted (load (shaped + i, m), load (l.distortion + i, m)), (Lanes) 0xff);
            }

    for (int i = 0; i < n; i += 8)
    {
        const Lanes m = lanesOf (n - i);
        Lanes allInRange = ranges[i / 8];
        // taking looks at the lanes' own bytes even when the steps are shared, so l.steps has to
        // carry the scalarOnly bit as well as sharedSteps.
        if ((chunkSteps & MovingRunLanes::scalarOnly) != 0 && anyTakes (i, MovingRunLanes::scalarOnly))
            allInRange &= (Lanes) ~taking (i, m, MovingRunLanes::scalarOnly);
        storeScalarLanes (allInRange, m, scalarLanes + i);
    }
}

S void shapeMovingEight (const double* phases, int n, const MovingRunLanes& l, double* shaped, std::uint8_t* scalarLanes) noexcept
{
    constexpr int size = MovingRunLanes::size;
    // With the steps known to be shared the summaries are not built: the sameSteps form tests
    // chunkSteps first and never reads the null pointers.
    if (l.sharedSteps >= 0)
    {
        shapeMovingSteps<true> (phases, n, l, l.sharedSteps, nullptr, nullptr, shaped, scalarLanes);
        return;
    }
    // The steps taken by any lane and by every lane of each eight (of the four at the end where n
    // leaves four), and whether every sub-sample takes the first one's.
    std::uint8_t any[size / 8], every[size / 8];
    int chunkSteps = 0;
    // The multiplication copies the first byte into all four, so 5 becomes 0x05050505 and one
    // compare checks four sub-samples.
    const std::uint32_t firstSteps = n > 0 ? l.steps[0] * 0x01010101u : 0;
    bool sameSteps = true;
    // Goes in fours because n may end in half an eight; it relies on n being a multiple of 4.
    for (int i = 0; i + 4 <= n; i += 4)
    {
        std::uint32_t four = 0;
        std::memcpy (&four, l.steps + i, sizeof (four));
        sameSteps = sameSteps && four == firstSteps;
        // Halving twice combines the four bytes into the lowest one. Steps 1, 3, 1, 1 give 3 for
        // any and 1 for every.
        const std::uint32_t pairs = four | (four >> 16), bothPairs = four & (four >> 16);
        const std::uint8_t anyOfFour = (std::uint8_t) (pairs | (pairs >> 8));
        const std::uint8_t everyOfFour = (std::uint8_t) (bothPairs & (bothPairs >> 8));
        // The first four of an eight sets its summary and the second merges into it, so a lone
        // four at the end is described by its own lanes.
        if ((i & 4) == 0)
        {
            any[i / 8] = anyOfFour;
            every[i / 8] = everyOfFour;
        }
        else
        {
            any[i / 8] |= anyOfFour;
            every[i / 8] &= everyOfFour;
        }
        chunkSteps |= anyOfFour;
    }
    if (sameSteps)
        shapeMovingSteps<true> (phases, n, l, chunkSteps, any, every, shaped, scalarLanes);
    else
        shapeMovingSteps<false> (phases, n, l, chunkSteps, any, every, shaped, scalarLanes);
}

// The values of the lanes marked in scalar (of the eight from i on), folded by the scalar code
// (original the values before).
S inline void foldScalarLanes (float* values, int i, unsigned scalar, __m256 original, const float* folds, int foldStride) noexcept
{
    // The caller has already overwritten values with the vector result, so the inputs come from
    // the copy in original. Marked lanes must lie within the run, as values and folds are indexed
    // by them.
    alignas (32) float each[8];
    _mm256_store_ps (each, original);
    for (int lane = 0; lane < 8; ++lane)
        if ((scalar & (1u << lane)) != 0)
            values[i + lane] = wavefold (each[lane], foldStride == 0 ? folds[0] : folds[i + lane]);
}

S inline __m256 loadFloats (const float* p, Lanes m) noexcept { return m == 0xff ? _mm256_loadu_ps (p) : _mm256_maskz_loadu_ps (m, p); }
S inline void storeFloats (float* p, Lanes m, __m256 v) noexcept
{
    if (m == 0xff)
        _mm256_storeu_ps (p, v);
    else
        _mm256_mask_storeu_ps (p, m, v);
}

// The lanes of v whose fold leaves them as they are (foldUnchanged).
S inline Lanes foldUnchanged (__m256 v, __m256 amounts) noexcept
{
    // The lane form of foldLeavesUnchanged. The ordered compares fail for a NaN, which therefore
    // takes the fold.
    const __m256 magnitude = _mm256_andnot_ps (_mm256_set1_ps (-0.0f), v);
    return _mm256_cmp_ps_mask (amounts, _mm256_setzero_ps(), _CMP_EQ_OQ)
           & _mm256_cmp_ps_mask (magnitude, _mm256_set1_ps (oscillatorShapingDetail::foldIdentityFloor), _CMP_GE_OQ)
           & _mm256_cmp_ps_mask (magnitude, _mm256_set1_ps (1.0f), _CMP_LE_OQ);
}

// foldFour: the same operations on eight values at a time.
S void foldEight (float* values, int count, const float* folds, int foldStride) noexcept
{
    const Wide one = set1 (1.0), quarter = set1 (0.25), half = set1 (0.5), four = set1 (4.0);
    // One non-zero amount for the whole run: the gain is worked out once, and the test for
    // unchanged values is dropped because it needs an amount of zero.
    if (foldStride == 0 && ! (folds[0] == 0.0f))
    {
        const double gain = (double) folds[0] + 1.0;
        const Wide quarterGain = set1 (gain * 0.25);
        // Keeps gain x value below about 2^49, well within the range where the floor wrap holds,
        // so that checking the value's magnitude alone is enough. An amount of 3 has gain 4 and a
        // limit of 2^47.
        const double largest = gain > 1.0 || gain < -1.0 ? 0x1p49 / (gain < 0.0 ? -gain : gain) : 0x1p49;
        const __m256 limit = _mm256_set1_ps ((float) largest);
        const auto foldInRange = [&] (__m256 v) S
        {
            // The triangle has its peak at t = 0.5. With amount 1 and v = 0.75, x = 0.5 x 0.75 +
            // 0.25 = 0.625 and the result is 1 - 4 x 0.125 = 0.5: the amplified 1.5 is reflected
            // at 1.
            const Wide x = _mm512_fmadd_pd (quarterGain, _mm512_cvtps_pd (v), quarter);
            const Wide t = _mm512_sub_pd (x, floorOf (x));
            return _mm512_cvtpd_ps (_mm512_fnmadd_pd (four, absolute (_mm512_sub_pd (t, half)), one));
        };
        // Sixteen values' magnitudes checked at once, their two eights folded.
        int i = 0;
        for (; i + 16 <= count; i += 16)
        {
            const __m512 v = _mm512_loadu_ps (values + i);
            const __mmask16 inRange = _mm512_cmp_ps_mask (_mm512_andnot_ps (_mm512_set1_ps (-0.0f), v), _mm512_set1_ps ((float) largest),
                                                          _CMP_LT_OQ);
            const __m256 low = _mm512_castps512_ps256 (v), high = _mm512_extractf32x8_ps (v, 1);
            _mm512_storeu_ps (values + i, _mm512_insertf32x8 (_mm512_castps256_ps512 (foldInRange (low)), foldInRange (high), 1));
            // The folded sixteen are stored first and the rare lanes beyond the limit then
            // replaced, from the inputs still held in low and high.
            if (inRange != 0xffff)
            {
                foldScalarLanes (values, i, ~(unsigned) inRange & 0xffu, low, folds, foldStride);
                foldScalarLanes (values, i + 8, (~(unsigned) inRange >> 8) & 0xffu, high, folds, foldStride);
            }
        }
        for (; i < count; i += 8)
        {
            const Lanes m = lanesOf (count - i);
            const __m256 v = loadFloats (values + i, m);
            const Lanes inRange = _mm256_cmp_ps_mask (_mm256_andnot_ps (_mm256_set1_ps (-0.0f), v), limit, _CMP_LT_OQ);
            storeFloats (values + i, m, foldInRange (v));
            // Limited to m, so that the zero-filled lanes past the end are not handed to the
            // scalar code.
            const unsigned scalar = (unsigned) (~inRange & m);
            if (scalar != 0)
                foldScalarLanes (values, i, scalar, v, folds, foldStride);
        }
        return;
    }
    if (foldStride == 0 && folds[0] == 0.0f)
    {
        // No fold: nearly always every value is left as it is. Sixteen magnitudes per compare, and one
        // test for the whole run; a run with a value to fold takes the lanes below.
        const __m512 floor = _mm512_set1_ps (oscillatorShapingDetail::foldIdentityFloor), top = _mm512_set1_ps (1.0f);
        __mmask16 outside = 0;
        for (int i = 0; i < count; i += 16)
        {
            const __mmask16 m = lanes512::lanesOf (count - i);
            const __m512 magnitude = _mm512_andnot_ps (_mm512_set1_ps (-0.0f), lanes512::load (values + i, m));
            // The second compare counts only where the first held, and both fail for a NaN. A
            // value passes with a magnitude from the identity floor up to 1.
            const __mmask16 unchanged = _mm512_mask_cmp_ps_mask (_mm512_cmp_ps_mask (magnitude, floor, _CMP_GE_OQ), magnitude, top, _CMP_LE_OQ);
            outside |= (__mmask16) (m & ~unchanged);
        }
        // Returns without writing, so the values keep their exact bits.
        if (outside == 0)
            return;
    }
    // Takes per-value amounts, or an amount of zero where some value does need folding.
    for (int i = 0; i < count; i += 8)
    {
        const Lanes m = lanesOf (count - i);
        const __m256 amounts = foldStride == 0 ? _mm256_set1_ps (folds[0]) : loadFloats (folds + i, m);
        const __m256 v = loadFloats (values + i, m);
        const Lanes same = foldUnchanged (v, amounts);
        // Only lanes within the run count; an eight with nothing to fold is neither computed nor
        // stored.
        if ((same & m) == m)
            continue;
        const Wide gain = _mm512_add_pd (_mm512_cvtps_pd (amounts), one);
        Lanes inRange;
        const Wide t = wrapWithMask (_mm512_mul_pd (_mm512_fmadd_pd (gain, _mm512_cvtps_pd (v), one), quarter), inRange);
        const __m256 folded = _mm512_cvtpd_ps (_mm512_fnmadd_pd (four, absolute (_mm512_sub_pd (t, half)), one));
        // Lanes the fold leaves alone get their input back rather than the formula's result, which
        // is not exact for them in every case.
        storeFloats (values + i, m, _mm256_mask_blend_ps (same, folded, v));
        // A lane to fold outside the vector wrap's range: the scalar code.
        const unsigned scalar = (unsigned) (~(inRange | same) & m);
        if (scalar != 0)
            foldScalarLanes (values, i, scalar, v, folds, foldStride);
    }
}

S void bendExponentsEight (const float* bends, int count, double* exponents) noexcept
{
    for (int i = 0; i < count; i += 8)
    {
        const Lanes m = lanesOf (count - i);
        // The exponent is 2^(2 bend): bend 1.5 gives 2^3 = 8, and the top bend of 3 gives 64. Down
        // to -500 the argument stays at -1000 or above, within exp2Polynomial's range. The trip
        // through float rounds the result to float precision, which is why it is widened again.
        const Wide twice = _mm512_mul_pd (set1 (2.0), _mm512_cvtps_pd (loadFloats (bends + i, m)));
        store (exponents + i, m, _mm512_cvtps_pd (_mm512_cvtpd_ps (exp2Polynomial<false> (twice))));
    }
}
#undef S
} // namespace avx512Lanes
} // namespace

// Has no target attribute itself, so code built for plain x86-64 can call it, but only after
// checking for AVX-512. Phases marked in scalarLanes hold unusable values in shaped until the
// caller reshapes them.
void shapePhasesEight (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept
{
    avx512Lanes::shapeEight (phases, n, s, shaped, scalarLanes);
}

// n may be at most MovingRunLanes::size, since the masks and the temporary powers live in arrays
// of that length.
void shapeMovingPhasesEight (const double* phases, int n, const MovingRunLanes& lanes, double* shaped, std::uint8_t* scalarLanes) noexcept
{
    avx512Lanes::shapeMovingEight (phases, n, lanes, shaped, scalarLanes);
}

// Works in place and leaves nothing for the caller to redo; with foldStride 0 only folds[0] is
// read, otherwise one amount per value.
void foldValuesEight (float* values, int count, const float* folds, int foldStride) noexcept
{
    avx512Lanes::foldEight (values, count, folds, foldStride);
}

void bendExponentsEight (const float* bends, int count, double* exponents) noexcept
{
    avx512Lanes::bendExponentsEight (bends, count, exponents);
}

} // namespace vorn
#else
namespace vorn
{
// These satisfy the linker on other targets and write nothing, not even scalarLanes, so a caller
// cannot take their return as work done.
void shapePhasesEight (const double*, int, const RunPhaseShape&, double*, std::uint8_t*) noexcept {}
void shapeMovingPhasesEight (const double*, int, const MovingRunLanes&, double*, std::uint8_t*) noexcept {}
void foldValuesEight (float*, int, const float*, int) noexcept {}
void bendExponentsEight (const float*, int, double*) noexcept {}
} // namespace vorn
#endif
