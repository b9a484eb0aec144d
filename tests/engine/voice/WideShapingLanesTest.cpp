// The wide (AVX2, unfused) phase shaping, sine and fold lanes against the scalar code, bit for bit, over runs
// longer than one block of the lanes and with the edge values that send a lane to the scalar code.
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/OscillatorRunWide.h"
#include "engine/voice/OscillatorShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace wideShapingLanes
{
const double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The same value, or NaN on both sides.
template <typename T>
bool sameValue (T a, T b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

// Phases over a few cycles either side of [0, 1] with the edges among them, 200 in all (three blocks
// of the lanes and a part).
std::vector<double> phases()
{
    std::vector<double> all { 0.0, -0.0, 1.0e-300, 4.9e-324, 1.0, -1.0e-20, 0.5, 1.0e300, -1.0e300, inf, -inf, nan };
    while (all.size() < 200)
        all.push_back (-2.0 + 5.0 * (double) all.size() / 199.0 + 1.0e-7 * std::sin ((double) all.size()));
    return all;
}

TEST (WideShapingLanesTest, ShapedPhasesAreTheScalarShapingBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2)
        GTEST_SKIP() << "no AVX2 here";
    struct Setting
    {
        float bend, asymmetry, sync, distortion;
    };
    const Setting settings[] { { 0.3f, 0.0f, 1.0f, 0.0f },    { -1.0f, 0.0f, 1.0f, 0.0f },  { 0.0f, 0.2f, 1.0f, 0.0f },
                               { 0.0f, 0.0f, 2.5f, 0.0f },    { 0.0f, 0.0f, 1.0f, -0.7f }, { 0.3f, 0.2f, 2.5f, 0.3f },
                               { 1.0f, -0.9f, 8.0f, 1.0f },  { 0.2f, 0.3f, 1.0e16f, 0.0f } }; // the last: sync past the wrap's range
    const std::vector<double> p = phases();
    const int n = (int) p.size();
    for (const Setting& s : settings)
    {
        vorn::BendExponentCache cache;
        vorn::RunPhaseShape shape;
        shape.bend = s.bend != 0.0f;
        shape.asymmetry = s.asymmetry != 0.0f;
        shape.sync = s.sync != 1.0f;
        shape.distortion = s.distortion != 0.0f;
        shape.exponent = shape.bend ? (double) vorn::bendExponent (s.bend, cache) : 1.0;
        const vorn::AsymmetrySlopes slopes = vorn::asymmetrySlopes (s.asymmetry, cache);
        shape.knee = slopes.knee;
        shape.rise = slopes.rise;
        shape.fall = slopes.fall;
        shape.syncMultiple = (double) s.sync;
        shape.distortionAmount = (double) s.distortion;

        std::vector<double> shaped ((size_t) n);
        std::vector<std::uint8_t> scalarLanes ((size_t) n, 7);
        vorn::shapePhasesWide (p.data(), n, shape, shaped.data(), scalarLanes.data(), false);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_LE (scalarLanes[(size_t) i], 1) << i;
            const double scalar = vorn::shapePhase (vorn::wrapPhase (p[(size_t) i]), s.bend, s.asymmetry, s.sync, s.distortion);
            // A lane the vector form could not take goes to the scalar code; every other is its value.
            if (scalarLanes[(size_t) i] == 0)
                EXPECT_TRUE (sameValue (shaped[(size_t) i], scalar)) << "phase " << p[(size_t) i] << " bend " << s.bend;
            if (! std::isfinite (p[(size_t) i]) || std::abs (p[(size_t) i]) >= 0x1p51)
                EXPECT_EQ (scalarLanes[(size_t) i], 1) << "phase " << p[(size_t) i];
        }
    }
}

TEST (WideShapingLanesTest, FoldedValuesAreTheScalarFoldBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2)
        GTEST_SKIP() << "no AVX2 here";
    // Values over and past [-1, 1] with tiny, huge and not-a-number ones, at one amount for all (a
    // zero one among them) and at amounts changing value by value (zeros among them).
    std::vector<float> values { 0.0f, -0.0f, 1.0e-30f, 1.0f, -1.0f, 1.0e10f, 3.0e38f, std::numeric_limits<float>::quiet_NaN() };
    while (values.size() < 200)
        values.push_back (-3.0f + 6.0f * (float) values.size() / 199.0f);
    const int n = (int) values.size();
    std::vector<float> changing ((size_t) n);
    for (int i = 0; i < n; ++i)
        changing[(size_t) i] = i % 3 == 0 ? 0.0f : 0.05f * (float) (i % 120);

    struct Case
    {
        float amount;
        int stride;
    };
    for (const Case c : { Case { 0.0f, 0 }, Case { 0.37f, 0 }, Case { 6.0f, 0 }, Case { 0.0f, 1 } })
    {
        const float* folds = c.stride == 0 ? &c.amount : changing.data();
        std::vector<float> folded = values;
        vorn::foldValuesWide (folded.data(), n, folds, c.stride, false);
        for (int i = 0; i < n; ++i)
        {
            const float v = values[(size_t) i];
            const float k = folds[i * c.stride];
            const float expected = vorn::foldLeavesUnchanged (v, k) ? v : vorn::wavefold (v, k);
            EXPECT_TRUE (sameValue (folded[(size_t) i], expected)) << "value " << v << " amount " << k;
        }
    }
}

TEST (WideShapingLanesTest, CycleSinesAreTheScalarSineBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2)
        GTEST_SKIP() << "no AVX2 here";
    const std::vector<double> x = phases();
    const int n = (int) x.size();
    std::vector<float> sines ((size_t) n);
    vorn::cycleSinesWide (x.data(), n, sines.data());
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE (sameValue (sines[(size_t) i], (float) vorn::cycleSine (x[(size_t) i]))) << "phase " << x[(size_t) i];
}
} // namespace wideShapingLanes
