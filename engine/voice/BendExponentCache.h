#pragma once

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

/** exp2(2 x bend) in single precision, as the phase shaping raises the phase to it; taken from cache
    when its key equals bend (equal values give equal exponents, +0 and -0 included), else computed
    and remembered. A NaN bend never matches and is computed every time. */
inline float bendExponent (float bend, BendExponentCache& cache) noexcept
{
    if (! (bend == cache.bend))
    {
        cache.bend = bend;
        cache.exponent = std::exp2 (2.0f * bend);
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
