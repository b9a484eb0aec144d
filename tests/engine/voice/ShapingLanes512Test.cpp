// The 512-bit phase shaping, fold and bend exponent lanes against the 256-bit fused lanes, bit for bit
// (values and the lanes left to the scalar code), over counts that leave four at the end, runs longer
// than one block, and the edge values that send a lane to the scalar code.
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/SettledRunShaping.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/voice/PhaseShapingKernels.h"
#include "tests/engine/voice/ShapingSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace shapingLanes512
{
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// The counts the lanes take: four alone, eights with four over, whole blocks and past them.
constexpr int counts[] { 4, 12, 36, 60, 64, 68, 132, 200 };

// Runs render with the 512-bit paths and without, and expects the same bytes from both.
template <typename T, typename Render>
void expectSameBits (Render&& render, const char* what)
{
    std::vector<T> with, without;
    {
        const vorn::InstructionLevelSetting taken (vorn::InstructionLevel::avx512);
        with = render();
    }
    {
        const vorn::InstructionLevelSetting taken (vorn::InstructionLevel::avx2Fma);
        without = render();
    }
    ASSERT_EQ (with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i)
        ASSERT_EQ (std::memcmp (&with[i], &without[i], sizeof (T)), 0) << what << ", element " << i << ": " << +with[i] << " vs " << +without[i];
}

// Phases over a few cycles either side of [0, 1], down to the bend's underflow, and the edges the
// vector forms leave to the scalar code (far, infinite, not a number), 200 in all.
std::vector<double> phases()
{
    std::vector<double> all { 0.0, -0.0, 1.0e-300, 4.9e-324, 0x1p-1000, 0x1p-1001, 1.0, 1.0 - 0x1p-53, -1.0e-20, 0.5,
                              0x1p51, -0x1p51, 1.0e300, -1.0e300, inf, -inf, nan };
    while (all.size() < 200)
        all.push_back (-2.0 + 5.0 * (double) all.size() / 199.0 + 1.0e-7 * std::sin ((double) all.size()));
    return all;
}

using shapingtest::Setting;
using shapingtest::settledShape;

// Each step alone and together, both lines of the asymmetry, a bend whose power underflows, and a sync
// so large that phases leave the vector wrap's range (alone and after the asymmetry).
const Setting settings[] { { 0.0f, 0.0f, 1.0f, 0.0f },    { 0.3f, 0.0f, 1.0f, 0.0f },    { -1.0f, 0.0f, 1.0f, 0.0f },
                           { 3.0f, 0.0f, 1.0f, 0.0f },    { 0.0f, 0.6f, 1.0f, 0.0f },    { 0.0f, -0.6f, 1.0f, 0.0f },
                           { 0.0f, 0.0f, 2.5f, 0.0f },    { 0.0f, 0.0f, 1.0f, -0.7f },   { 0.3f, 0.2f, 2.5f, 0.3f },
                           { 1.0f, -0.9f, 8.0f, 1.0f },   { -0.5f, 0.9f, 3.7f, -1.0f },  { 0.0f, 0.0f, 1.0e16f, 0.0f },
                           { 0.2f, 0.3f, 1.0e16f, 0.5f }, { 0.2f, -0.3f, 1.0e16f, 0.0f } };

// The shaped phases of a run followed by its scalar-code marks (as doubles), with guards after both.
template <typename Shape>
std::vector<double> shapedAndMarks (int n, Shape&& shape)
{
    std::vector<double> shaped ((size_t) n + 8, -7.0);
    std::vector<std::uint8_t> marks ((size_t) n + 8, 7);
    shape (shaped.data(), marks.data());
    shaped.insert (shaped.end(), marks.begin(), marks.end());
    return shaped;
}

TEST (ShapingLanes512Test, HeldShapingIsTheFusedFourLaneShapingBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx512)
        GTEST_SKIP() << "no AVX-512 here";
    const auto p = phases();
    for (const Setting& s : settings)
        for (const int n : counts)
        {
            const auto shape = settledShape (s);
            expectSameBits<double> ([&]
                                    { return shapedAndMarks (n, [&] (double* shaped, std::uint8_t* marks)
                                                             { vorn::phaseShapingKernels().taken().shapePhases (p.data(), n, shape, shaped, marks); }); },
                                    "held");
            if (HasFatalFailure())
                FAIL() << "bend " << s.bend << " asymmetry " << s.asymmetry << " sync " << s.sync << " distortion " << s.distortion
                       << ", " << n << " phases";
        }
}

TEST (ShapingLanes512Test, MovingShapingIsTheFusedFourLaneShapingBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx512)
        GTEST_SKIP() << "no AVX-512 here";
    const auto p = phases();
    const auto lanes = std::make_unique<vorn::MovingRunLanes>();
    constexpr int settingCount = (int) std::size (settings);
    // Each sub-sample its own setting (fours and eights taking some steps in some lanes only), every
    // sub-sample the same (known in advance or found), and some lanes only for the scalar code.
    enum Case { mixed, sharedKnown, sharedFound, scalarOnlyAmong };
    for (const Case c : { mixed, sharedKnown, sharedFound, scalarOnlyAmong })
        for (int offset = 0; offset < settingCount; offset += 3)
            for (const int n : { 4, 12, 36, 60, 64 })
            {
                int shared = 0;
                for (int j = 0; j < vorn::MovingRunLanes::size; ++j)
                {
                    const int which = c == mixed || c == scalarOnlyAmong ? (offset + j * 5) % settingCount : offset;
                    const auto shape = settledShape (settings[which]);
                    lanes->steps[j] = (std::uint8_t) ((shape.bend ? vorn::MovingRunLanes::bendStep : 0)
                                                      | (shape.asymmetry ? vorn::MovingRunLanes::asymmetryStep : 0)
                                                      | (shape.sync ? vorn::MovingRunLanes::syncStep : 0)
                                                      | (shape.distortion ? vorn::MovingRunLanes::distortionStep : 0));
                    if (c == scalarOnlyAmong && j % 7 == 3)
                        lanes->steps[j] |= vorn::MovingRunLanes::scalarOnly;
                    shared = lanes->steps[j];
                    lanes->exponent[j] = shape.exponent;
                    lanes->knee[j] = shape.knee;
                    lanes->rise[j] = shape.rise;
                    lanes->fall[j] = shape.fall;
                    lanes->sync[j] = shape.syncMultiple;
                    lanes->distortion[j] = shape.distortionAmount;
                }
                lanes->sharedSteps = c == sharedKnown ? shared : -1;
                const double* from = p.data() + (offset * 11) % (200 - 64);
                expectSameBits<double> ([&]
                                        { return shapedAndMarks (n, [&] (double* shaped, std::uint8_t* marks)
                                                                 { vorn::phaseShapingKernels().taken().shapeMovingPhases (from, n, *lanes, shaped, marks); }); },
                                        "moving");
                if (HasFatalFailure())
                    FAIL() << "case " << c << ", settings from " << offset << ", " << n << " phases";
            }
}

TEST (ShapingLanes512Test, FoldedValuesAreTheFusedFourLaneFoldBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx512)
        GTEST_SKIP() << "no AVX-512 here";
    const float fnan = std::numeric_limits<float>::quiet_NaN(), finf = std::numeric_limits<float>::infinity();
    std::vector<float> values { 0.0f, -0.0f, 1.0e-30f, 1.0e-9f, 1.0f, -1.0f, 1.0e10f, -1.0e14f, 3.0e38f, finf, -finf, fnan };
    while (values.size() < 200)
        values.push_back (-3.0f + 6.0f * (float) values.size() / 199.0f);
    // Per-value amounts: zeros among them (some of those values left as they are), and the limits.
    std::vector<float> amounts;
    for (size_t i = 0; i < values.size(); ++i)
        amounts.push_back (i % 3 == 0 ? 0.0f : i % 5 == 0 ? 6.0f : 0.37f * (float) (i % 17));
    // Values an unfolded lane leaves as they are (within [2^-29, 1] in magnitude, the limits among
    // them), and those with one value outside that range at places across the sixteens.
    std::vector<float> inside;
    for (size_t i = 0; i < values.size(); ++i)
        inside.push_back (i == 0 ? 1.0f : i == 1 ? -0x1p-29f : (i % 2 == 0 ? 1.0f : -1.0f) * (0.003f + 0.99f * (float) i / 199.0f));
    struct ValueSet
    {
        const std::vector<float>* values;
        int outsideAt; // where one value outside the range replaces one inside (-1: none)
        float outside;
    };
    const ValueSet sets[] { { &values, -1, 0.0f }, { &inside, -1, 0.0f }, { &inside, 0, 1.0000001f }, { &inside, 3, 0x1p-30f },
                            { &inside, 15, fnan }, { &inside, 16, -2.0f }, { &inside, 59, 0.0f }, { &inside, 63, -finf },
                            { &inside, 131, 3.0e38f } };
    struct Fold
    {
        float amount; // one amount for all (foldStride 0), or each value its own where negative
    };
    for (const ValueSet& set : sets)
        for (const Fold f : { Fold { 0.0f }, Fold { 0.37f }, Fold { 1.0f }, Fold { 6.0f }, Fold { -1.0f } })
            for (const int n : counts)
            {
                expectSameBits<float> (
                    [&]
                    {
                        std::vector<float> folded (set.values->begin(), set.values->begin() + n);
                        if (set.outsideAt >= 0 && set.outsideAt < n)
                            folded[(size_t) set.outsideAt] = set.outside;
                        folded.resize ((size_t) n + 8, -7.0f);
                        vorn::phaseShapingKernels().taken().foldValues (folded.data(), n, f.amount < 0.0f ? amounts.data() : &f.amount, f.amount < 0.0f ? 1 : 0);
                        return folded;
                    },
                    "fold");
                if (HasFatalFailure())
                    FAIL() << "amount " << f.amount << ", " << n << " values, set " << (&set - sets);
            }
}

TEST (ShapingLanes512Test, BendExponentsAreTheFourLaneExponentsBitForBit)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx512)
        GTEST_SKIP() << "no AVX-512 here";
    std::vector<float> bends;
    for (int i = 0; i < 200; ++i)
        bends.push_back (-500.0f + 503.0f * (float) i / 199.0f);
    const float edges[] { -500.0f, -1.0f, -0.5f, 0.0f, 0.37f, 1.0f, 3.0f };
    std::copy (std::begin (edges), std::end (edges), bends.begin() + 1);
    for (const int n : counts)
    {
        expectSameBits<double> (
            [&]
            {
                std::vector<double> exponents ((size_t) n + 8, -7.0);
                vorn::phaseShapingKernels().taken().bendExponents (bends.data(), n, exponents.data());
                return exponents;
            },
            "bend exponents");
        if (HasFatalFailure())
            FAIL() << n << " bends";
    }
}
} // namespace shapingLanes512
