// The fused (AVX2 and FMA) phase shaping and fold lanes against the scalar code: within a stated bound
// where a lane is shaped in the vector form, the same lanes left to the scalar code as the exact
// (unfused) form leaves.
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/SettledRunShaping.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/voice/PhaseShapingKernels.h"
#include "tests/engine/voice/ShapingSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace fusedShapingLanes
{
constexpr double inf = std::numeric_limits<double>::infinity();

// A shaping setting as the oscillator holds it (bend, asymmetry, sync, distortion).
using shapingtest::Setting;
using shapingtest::settledShape;

// The fused kernels (AVX2 and FMA) and the exact ones of the same width (AVX2).
const vorn::PhaseShapingKernels& fusedKernels() { return vorn::phaseShapingKernels()[vorn::InstructionLevel::avx2Fma]; }
const vorn::PhaseShapingKernels& exactKernels() { return vorn::phaseShapingKernels()[vorn::InstructionLevel::avx2]; }

// The bends over their whole range (exponents 1/4 to 4), the largest exponent the vector forms take
// (64) and a tiny one; asymmetry, sync and distortion alone and together; a sync so large that phases
// leave the vector wrap's range.
std::vector<Setting> settings()
{
    std::vector<Setting> all;
    for (int i = -20; i <= 20; ++i)
        all.push_back ({ 0.05f * (float) i + 0.0123f, 0.0f, 1.0f, 0.0f });
    for (const float bend : { 3.0f, 2.5f, -10.0f })
        all.push_back ({ bend, 0.0f, 1.0f, 0.0f });
    const Setting others[] { { 0.0f, -0.6f, 1.0f, 0.0f }, { 0.0f, 0.95f, 1.0f, 0.0f }, { 0.0f, 0.0f, 3.7f, 0.0f },
                             { 0.0f, 0.0f, 8.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, -0.8f }, { 0.0f, 0.0f, 1.0f, 1.0f },
                             { 0.4f, -0.2f, 2.5f, 0.4f }, { 1.0f, 1.0f, 8.0f, 1.0f }, { -1.0f, -1.0f, 8.0f, -1.0f },
                             { 0.0f, 0.0f, 1.0e16f, 0.0f } }; // the last: sync past the wrap's range
    all.insert (all.end(), std::begin (others), std::end (others));
    return all;
}

// Phases over and past the cycle, down through the binades to the bend's underflow and denormals,
// and the edges the vector forms leave to the scalar code (far, infinite, not a number).
std::vector<double> phases()
{
    std::vector<double> all;
    for (int i = 0; i < 4096; ++i)
        all.push_back (-0.5 + 2.0 * i / 4095.0 + 1.0e-7 * std::sin (i));
    for (double p = 1.0; p > 1.0e-305; p *= 0.61803)
        all.push_back (p);
    const double edges[] { 0.0, -0.0, 1.0, 1.0 - 0x1p-53, -1.0e-17, 0x1p-1000, 0x1p-1001, 1.0e-310, 0x1p51, -0x1p51, 1.0e17,
                           inf, -inf, std::numeric_limits<double>::quiet_NaN() };
    all.insert (all.end(), std::begin (edges), std::end (edges));
    while (all.size() % 64 != 0)
        all.push_back (0.25);
    return all;
}

// The largest difference a fused lane may show from the scalar shaping: each fused step rounds once
// where the exact form rounds twice, so the bend differs by about an ulp of its exponent of 2
// (exponent x log2 p), relative to a result at most 1, then grown by sync (up to 8) and distortion
// (slope up to 1 + 0.9 pi). Measured worst 3.4e-15 (sync 8 with distortion); 1e-14 leaves a margin.
constexpr double shapedBound = 1.0e-14;

double scalarShaped (double phase, const Setting& s)
{
    return vorn::shapePhase (vorn::wrapPhase (phase), s.bend, s.asymmetry, s.sync, s.distortion);
}

// Checks a fused run's shaped phases (and scalar-code marks) against the exact form's marks and the
// scalar shaping of sub-sample i with settingOf (i).
template <typename SettingOf>
void expectWithinBound (const std::vector<double>& p, const std::vector<double>& fused, const std::vector<std::uint8_t>& fusedMarks,
                        const std::vector<std::uint8_t>& exactMarks, SettingOf&& settingOf)
{
    for (size_t i = 0; i < p.size(); ++i)
    {
        ASSERT_EQ (fusedMarks[i], exactMarks[i]) << "phase " << p[i];
        if (fusedMarks[i] != 0)
            continue; // the scalar code shapes it
        const double expected = scalarShaped (p[i], settingOf (i));
        ASSERT_LE (std::abs (fused[i] - expected), shapedBound) << "phase " << p[i] << ": " << fused[i] << " vs " << expected;
    }
}

TEST (FusedShapingLanesTest, ShapedPhasesAreWithinTheBoundOfTheScalarShaping)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2Fma)
        GTEST_SKIP() << "no AVX2 and FMA here";
    const auto p = phases();
    const int n = (int) p.size();
    const auto all = settings();
    std::vector<double> fused ((size_t) n), exact ((size_t) n);
    std::vector<std::uint8_t> fusedMarks ((size_t) n), exactMarks ((size_t) n);

    // Held: one setting for the whole run.
    for (const auto& s : all)
    {
        SCOPED_TRACE (testing::Message() << "held, bend " << s.bend << " asymmetry " << s.asymmetry << " sync " << s.sync
                                         << " distortion " << s.distortion);
        const auto shape = settledShape (s);
        fusedKernels().shapePhases (p.data(), n, shape, fused.data(), fusedMarks.data());
        exactKernels().shapePhases (p.data(), n, shape, exact.data(), exactMarks.data());
        expectWithinBound (p, fused, fusedMarks, exactMarks, [&] (size_t) { return s; });
    }

    // Moving: each sub-sample its own setting (every lane of a four taking other steps), 64 at a time.
    const auto lanes = std::make_unique<vorn::MovingRunLanes>();
    for (size_t offset = 0; offset < all.size(); offset += 7)
    {
        SCOPED_TRACE (testing::Message() << "moving, settings from " << offset);
        const auto settingOf = [&] (size_t i) { return all[(offset + i * 5) % all.size()]; };
        for (int start = 0; start < n; start += vorn::MovingRunLanes::size)
        {
            for (int j = 0; j < vorn::MovingRunLanes::size; ++j)
            {
                const auto shape = settledShape (settingOf ((size_t) (start + j)));
                lanes->steps[j] = (std::uint8_t) ((shape.bend ? vorn::MovingRunLanes::bendStep : 0)
                                                  | (shape.asymmetry ? vorn::MovingRunLanes::asymmetryStep : 0)
                                                  | (shape.sync ? vorn::MovingRunLanes::syncStep : 0)
                                                  | (shape.distortion ? vorn::MovingRunLanes::distortionStep : 0));
                lanes->exponent[j] = shape.exponent;
                lanes->knee[j] = shape.knee;
                lanes->rise[j] = shape.rise;
                lanes->fall[j] = shape.fall;
                lanes->sync[j] = shape.syncMultiple;
                lanes->distortion[j] = shape.distortionAmount;
            }
            const size_t at = (size_t) start;
            fusedKernels().shapeMovingPhases (p.data() + at, vorn::MovingRunLanes::size, *lanes, fused.data() + at, fusedMarks.data() + at);
            exactKernels().shapeMovingPhases (p.data() + at, vorn::MovingRunLanes::size, *lanes, exact.data() + at, exactMarks.data() + at);
        }
        expectWithinBound (p, fused, fusedMarks, exactMarks, settingOf);
    }
}

TEST (FusedShapingLanesTest, FoldedValuesAreWithinOneRoundingOfTheScalarFold)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2Fma)
        GTEST_SKIP() << "no AVX2 and FMA here";
    // Values over and past [-1, 1] (tiny, huge and not a number among them) at amounts 0 to 6: the
    // fold in double differs by a few ulps of a double, so the float it rounds to by at most one
    // rounding step (2^-24 in [-1, 1]).
    std::vector<float> values;
    for (int i = 0; i < 4000; ++i)
        values.push_back (-3.0f + 6.0f * (float) i / 3999.0f);
    for (const float v : { 0.0f, -0.0f, 1.0e-30f, 1.0f, -1.0f, 1.0e10f, 3.0e38f, std::numeric_limits<float>::quiet_NaN() })
        values.push_back (v);
    while (values.size() % 8 != 0)
        values.push_back (0.5f);
    const int n = (int) values.size();
    for (const float amount : { 0.0f, 0.37f, 1.0f, 2.5f, 6.0f })
    {
        std::vector<float> folded = values;
        fusedKernels().foldValues (folded.data(), n, &amount, 0);
        for (int i = 0; i < n; ++i)
        {
            const float expected = vorn::foldLeavesUnchanged (values[(size_t) i], amount) ? values[(size_t) i]
                                                                                           : vorn::wavefold (values[(size_t) i], amount);
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (folded[(size_t) i]));
            else
                ASSERT_LE (std::abs (folded[(size_t) i] - expected), 0x1p-24f) << "value " << values[(size_t) i] << " amount " << amount;
        }
    }
}
} // namespace fusedShapingLanes
