// The phase shaping with the bend exponent and asymmetry slopes cached against the formula it replaces, bit for bit.
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/PhasePower.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/OscillatorShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace shapingExactness
{
constexpr float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float smallestSubnormal = std::numeric_limits<float>::denorm_min();
constexpr float largestSubnormal = std::numeric_limits<float>::min() - std::numeric_limits<float>::denorm_min();

// The same value, or NaN on both sides (a NaN's payload is not part of the contract).
template <typename T>
bool sameValue (T a, T b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

double referenceShapePhase (double p, float bend, float asymmetry, float sync, float distortion)
{
    if (bend != 0.0f)
        p = vorn::phasePower (p, (double) std::exp2 (2.0f * bend));
    if (asymmetry != 0.0f)
    {
        const double m = (double) (0.49f * asymmetry + 0.5f);
        p = p < m ? p * (0.5 / m) : (p - m) * (0.5 / (1.0 - m)) + 0.5;
    }
    if (sync != 1.0f)
        p = vorn::wrapPhase ((double) sync * p);
    if (distortion != 0.0f)
        p = p + vorn::cycleSine (p) * (double) distortion * 0.45;
    return p;
}

TEST (ShapingExactnessTest, CachedBendExponentShapesThePhaseBitForBit)
{
    // Bends and asymmetries change between runs of samples, come back to earlier values and take the
    // edge values, so that every path of the cache (first use, hit, change, NaN never hitting, signed
    // zeros) is taken.
    const float bends[] {
        0.3f, 0.3f, -0.45f, 0.3f, 0.0f, -0.0f, 0.0f, smallestSubnormal, -smallestSubnormal, largestSubnormal,
        1.0f, -1.0f, 60.0f, -80.0f, inf, -inf, nan, nan, 0.3f, 1.0e-30f,
    };
    const double phases[] {
        0.0, -0.0, 4.9e-324, 1.0e-300, 0.001, 0.25, 0.5, 0.59799999, 0.598, 0.75, 0.999999999, 1.0,
        1.5, -0.25, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
    };
    struct Shape { float asymmetry, sync, distortion; };
    const Shape shapes[] { { 0.0f, 1.0f, 0.0f }, { 0.2f, 2.5f, 0.3f }, { -1.0f, 8.0f, 1.0f }, { 1.0f, 1.0f, -1.0f },
                           { nan, 1.0f, 0.0f }, { -0.7f, 1.0f, 0.0f }, { nan, 1.0f, 0.0f }, { -0.7f, 1.0f, 0.0f } };

    vorn::BendExponentCache cache;
    for (const auto& s : shapes)
        for (const float bend : bends)
            for (const double p : phases)
            {
                const double expected = referenceShapePhase (p, bend, s.asymmetry, s.sync, s.distortion);
                EXPECT_TRUE (sameValue (vorn::shapePhase (p, bend, s.asymmetry, s.sync, s.distortion, cache), expected))
                    << "bend " << bend << " phase " << p << " sync " << s.sync;
                EXPECT_TRUE (sameValue (vorn::shapePhase (p, bend, s.asymmetry, s.sync, s.distortion), expected));
            }

    // The exponent itself: computed afresh for a new key, the remembered one for an equal key.
    vorn::BendExponentCache fresh;
    for (const float bend : bends)
        EXPECT_TRUE (sameValue (vorn::bendExponent (bend, fresh), std::exp2 (2.0f * bend))) << bend;
}

} // namespace shapingExactness
