// The unfused phase shaping, sine and fold kernels (the baseline's two lanes and AVX2's four) against the
// scalar code, bit for bit, over runs longer than one block of the lanes and with the edge values that
// send a lane to the scalar code.
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/SettledRunShaping.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/voice/PhaseShapingKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// The unfused levels this processor has: each gives the scalar code's bits.
std::vector<vorn::InstructionLevel> unfusedLevels()
{
    std::vector<vorn::InstructionLevel> levels { vorn::InstructionLevel::baseline };
    if (vorn::processorInstructionLevel >= vorn::InstructionLevel::avx2)
        levels.push_back (vorn::InstructionLevel::avx2);
    return levels;
}

TEST (WideShapingLanesTest, ShapedPhasesAreTheScalarShapingBitForBit)
{
    struct Setting
    {
        float bend, asymmetry, sync, distortion;
    };
    const Setting settings[] { { 0.3f, 0.0f, 1.0f, 0.0f },    { -1.0f, 0.0f, 1.0f, 0.0f },  { 0.0f, 0.2f, 1.0f, 0.0f },
                               { 0.0f, 0.0f, 2.5f, 0.0f },    { 0.0f, 0.0f, 1.0f, -0.7f }, { 0.3f, 0.2f, 2.5f, 0.3f },
                               { 1.0f, -0.9f, 8.0f, 1.0f },  { 0.2f, 0.3f, 1.0e16f, 0.0f } }; // the last: sync past the wrap's range
    const std::vector<double> p = phases();
    const int n = (int) p.size();
    for (const vorn::InstructionLevel level : unfusedLevels())
    {
        for (const Setting& s : settings)
        {
            SCOPED_TRACE (testing::Message() << "level " << (int) level);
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
            ASSERT_EQ (vorn::phaseShapingKernels()[level].shapePhases (p.data(), n, shape, shaped.data(), scalarLanes.data()), n);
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
}

TEST (WideShapingLanesTest, FoldedValuesAreTheScalarFoldBitForBit)
{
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
    for (const vorn::InstructionLevel level : unfusedLevels())
    {
        for (const Case c : { Case { 0.0f, 0 }, Case { 0.37f, 0 }, Case { 6.0f, 0 }, Case { 0.0f, 1 } })
        {
            SCOPED_TRACE (testing::Message() << "level " << (int) level);
            const float* folds = c.stride == 0 ? &c.amount : changing.data();
            std::vector<float> folded = values;
            ASSERT_EQ (vorn::phaseShapingKernels()[level].foldValues (folded.data(), n, folds, c.stride), n);
            for (int i = 0; i < n; ++i)
            {
                const float v = values[(size_t) i];
                const float k = folds[i * c.stride];
                const float expected = vorn::foldLeavesUnchanged (v, k) ? v : vorn::wavefold (v, k);
                EXPECT_TRUE (sameValue (folded[(size_t) i], expected)) << "value " << v << " amount " << k;
            }
        }
    }
}

TEST (WideShapingLanesTest, CycleSinesAreTheScalarSineBitForBit)
{
    const std::vector<double> x = phases();
    const int n = (int) x.size();
    // The sines are unfused at every level: all of them give the scalar code's bits.
    for (int level = 0; level <= (int) vorn::processorInstructionLevel; ++level)
    {
        std::vector<float> sines ((size_t) n);
        ASSERT_EQ (vorn::phaseShapingKernels()[(vorn::InstructionLevel) level].cycleSines (x.data(), n, sines.data()), n);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE (sameValue (sines[(size_t) i], (float) vorn::cycleSine (x[(size_t) i]))) << "level " << level << ", phase " << x[(size_t) i];
    }
}

// The moving run's constants in lanes at every level the processor has: each the scalar code's, bit for
// bit, over counts that leave part of a register (a four of an eight) and the settings' edges.
TEST (WideShapingLanesTest, AsymmetrySlopesAndBendExponentsAreTheScalarOnesAtEveryLevel)
{
    std::vector<float> asymmetries, bends;
    for (int i = 0; i < 64; ++i)
    {
        asymmetries.push_back (-1.0f + 2.0f * (float) i / 63.0f + 1.0e-3f * (float) (i % 5));
        bends.push_back (-500.0f + 503.0f * (float) i / 63.0f);
    }
    const float asymmetryEdges[] { -1.0f, 1.0f, 0.0f, -0.0f, 1.0e-7f }, bendEdges[] { -500.0f, 3.0f, 0.37f, -1.0f, 1.0e-6f };
    std::copy (std::begin (asymmetryEdges), std::end (asymmetryEdges), asymmetries.begin() + 3);
    std::copy (std::begin (bendEdges), std::end (bendEdges), bends.begin() + 3);
    for (int level = 0; level <= (int) vorn::processorInstructionLevel; ++level)
        for (const int n : { 4, 12, 60, 64 })
        {
            SCOPED_TRACE (testing::Message() << "level " << level << ", " << n << " settings");
            const vorn::PhaseShapingKernels& k = vorn::phaseShapingKernels()[(vorn::InstructionLevel) level];
            std::vector<double> knee (64, -7.0), rise (64, -7.0), fall (64, -7.0), exponents (64, -7.0);
            ASSERT_EQ (k.asymmetrySlopes (asymmetries.data(), n, knee.data(), rise.data(), fall.data()), n);
            ASSERT_EQ (k.bendExponents (bends.data(), n, exponents.data()), n);
            for (int i = 0; i < 64; ++i)
            {
                vorn::BendExponentCache cache;
                const vorn::AsymmetrySlopes slopes = vorn::asymmetrySlopes (asymmetries[(size_t) i], cache);
                const bool taken = i < n;
                EXPECT_TRUE (sameValue (knee[(size_t) i], taken ? slopes.knee : -7.0)) << i;
                EXPECT_TRUE (sameValue (rise[(size_t) i], taken ? slopes.rise : -7.0)) << i;
                EXPECT_TRUE (sameValue (fall[(size_t) i], taken ? slopes.fall : -7.0)) << i;
                EXPECT_TRUE (sameValue (exponents[(size_t) i], taken ? (double) vorn::bendExponentOf (bends[(size_t) i]) : -7.0)) << i;
            }
        }
}
} // namespace wideShapingLanes
