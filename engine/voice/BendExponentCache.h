#pragma once

#include <limits>

namespace vorn
{

/** The bend exponent exp2(2 x bend) last worked out for one oscillator of one voice, keyed by the
    bend value (NaN: nothing cached yet). Bend is mostly a steady setting, so the phase shaping can
    skip the exp2 call on nearly every sub-sample. */
struct BendExponentCache
{
    float bend = std::numeric_limits<float>::quiet_NaN();
    float exponent = 1.0f;
};

/** exp2(2 x bend) in single precision, as the phase shaping raises the phase to it; taken from cache
    when its key equals bend (equal values give equal exponents, +0 and -0 included), else computed
    and remembered. A NaN bend never matches and is computed every time. */
float bendExponent (float bend, BendExponentCache& cache) noexcept;

/** shapePhase with the bend exponent taken through cache: the same result, bit for bit. */
double shapePhase (double p, float bend, float asymmetry, float sync, float distortion,
                   BendExponentCache& cache) noexcept;

} // namespace vorn
