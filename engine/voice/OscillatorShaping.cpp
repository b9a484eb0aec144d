/*
 * Works out an oscillator's mip level and takes a wrapped phase through four optional steps: bend,
 * asymmetry, sync, then distortion. Both shapePhase overloads run the same chain, shapePhaseWith,
 * and differ in where the exponent and slopes come from: worked out afresh, or taken from a
 * BendExponentCache that is refilled when the setting changes. The cached forms write to the
 * caller's cache, so calls sharing one must not overlap.
 */
#include "engine/voice/OscillatorShaping.h"

#include "engine/voice/BendExponentCache.h"

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/PhasePower.h"
#include "engine/dsp/PhaseWrap.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

float mipLevelFor (double frequency, float sync, double rate) noexcept
{
    // At 375 Hz, sync 1 and rate 48000 the step is 375 x 1024 / 48000 = 8 entries, so the level is
    // 3.
    const double n = (double) sync * frequency * (double) Bank::frameSize / rate;
    if (n <= 1.0)
        return 0.0f;
    return std::max ((float) std::log2 (n), 0.0f);
}

namespace
{
// The asymmetry's knee m and its two slopes: they depend on the setting alone, so their divisions
// stay off the phase's chain.
AsymmetrySlopes asymmetrySlopes (float asymmetry) noexcept
{
    const double m = (double) (0.49f * asymmetry + 0.5f);
    return { m, 0.5 / m, 0.5 / (1.0 - m) };
}

template <typename BendExponent, typename Slopes>
double shapePhaseWith (double p, float bend, float asymmetry, float sync, float distortion,
                       BendExponent&& exponentOf, Slopes&& slopesOf) noexcept
{
    if (bend != 0.0f)
        p = phasePower (p, (double) exponentOf (bend));

    if (asymmetry != 0.0f)
    {
        const AsymmetrySlopes a = slopesOf (asymmetry);
        // Both lines give 0.5 at the knee, so the phase has no jump there.
        p = p < a.knee ? p * a.rise : (p - a.knee) * a.fall + 0.5;
    }

    if (sync != 1.0f)
        p = wrapPhase ((double) sync * p);

    // Comes last and is not wrapped again, so the result can leave [0, 1].
    if (distortion != 0.0f)
        p = p + cycleSine (p) * (double) distortion * 0.45;

    return p;
}
} // namespace

double shapePhase (double p, float bend, float asymmetry, float sync, float distortion) noexcept
{
    return shapePhaseWith (p, bend, asymmetry, sync, distortion, [] (float b) { return bendExponentOf (b); },
                           [] (float a) { return asymmetrySlopes (a); });
}

AsymmetrySlopes asymmetrySlopes (float asymmetry, BendExponentCache& cache) noexcept
{
    // A negated equality, so that a NaN on either side counts as a miss.
    if (! (asymmetry == cache.asymmetry))
    {
        const AsymmetrySlopes fresh = asymmetrySlopes (asymmetry);
        cache.asymmetry = asymmetry;
        cache.knee = fresh.knee;
        cache.rise = fresh.rise;
        cache.fall = fresh.fall;
    }
    return { cache.knee, cache.rise, cache.fall };
}

double shapePhase (double p, float bend, float asymmetry, float sync, float distortion,
                   BendExponentCache& cache) noexcept
{
    return shapePhaseWith (p, bend, asymmetry, sync, distortion, [&cache] (float b) { return bendExponent (b, cache); },
                           [&cache] (float a) { return asymmetrySlopes (a, cache); });
}

float cacheMipLevel (double frequency, float sync, double rate, MipCache* cache) noexcept
{
    const float level = mipLevelFor (frequency, sync, rate);
    // rate is not stored: the remembered level holds only while the rate stays the same.
    if (cache != nullptr)
        *cache = { frequency, sync, level };
    return level;
}

} // namespace vorn
