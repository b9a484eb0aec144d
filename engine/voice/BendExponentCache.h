#pragma once

#include "engine/dsp/Exp2Polynomial.h"

#include <cmath>
#include <limits>

namespace vorn
{

/** The bend exponent exp2(2 x bend) last worked out for one oscillator of one voice, keyed by the
    bend value (NaN: nothing cached yet), and the asymmetry's knee and two slopes, keyed by the
    asymmetry value. Both are mostly steady settings, so the phase shaping can skip the exp2 call
    and the two divisions on nearly every sub-sample. */
struct BendExponentCache
{
    float bend = std::numeric_limits<float>::quiet_NaN();
    float exponent = 1.0f;
    float asymmetry = std::numeric_limits<float>::quiet_NaN();
    double knee = 0.5;
    double rise = 1.0;
    double fall = 1.0;
};

/** exp2(2 x bend) in single precision: the exp2 polynomial rounded to float where 2 x bend lies in
    [-1000, 1000] (its relative error, 2e-10, far below a float's rounding), std::exp2 elsewhere
    (infinities, NaN, results that overflow a float or are 0 in it). */
inline float bendExponentOf (float bend) noexcept
{
    const double x = 2.0 * (double) bend;
    return std::abs (x) <= 1000.0 ? (float) exp2Polynomial (x) : std::exp2 (2.0f * bend);
}

/** bendExponentOf (bend), as the phase shaping raises the phase to it; taken from cache
    when its key equals bend (equal values give equal exponents, +0 and -0 included), else computed
    and remembered. A NaN bend never matches and is computed every time. */
inline float bendExponent (float bend, BendExponentCache& cache) noexcept
{
    if (! (bend == cache.bend))
    {
        cache.bend = bend;
        cache.exponent = bendExponentOf (bend);
    }
    return cache.exponent;
}

/** The asymmetry's knee and its two slopes (below and above the knee). */
struct AsymmetrySlopes
{
    double knee, rise, fall;
};

/** The slopes of an asymmetry setting, taken from cache when its key equals asymmetry, else worked
    out and remembered (a NaN setting never matches and is worked out every time). */
AsymmetrySlopes asymmetrySlopes (float asymmetry, BendExponentCache& cache) noexcept;

/** shapePhase with the bend exponent and the asymmetry slopes taken through cache: the same result,
    bit for bit. */
double shapePhase (double p, float bend, float asymmetry, float sync, float distortion,
                   BendExponentCache& cache) noexcept;

} // namespace vorn
