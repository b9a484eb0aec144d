// The table read kernels at every level the processor offers, bit for bit: the baseline against
// readPlannedWavetable's arithmetic, the levels from avx2 on against avx2's (the fixed-point taps and
// one-step mix), over spans short and long, runs of odd eights, taps going round the table's end,
// phases far from [0, 1] and phases the fixed-point taps leave to the scalar ones (too far out, not a
// number).
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/TableReadKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tableReadKernels
{
constexpr int runSize = vorn::MovingRunLanes::size;

// Four frames unlike each other and unlike a smooth curve, so that a value read at the wrong index
// or weighed differently shows.
struct Frames
{
    std::array<vorn::Bank::Frame, 4> frame {};

    Frames()
    {
        std::uint32_t state = 12345u;
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < vorn::Bank::frameSize; ++i)
            {
                state = state * 1664525u + 1013904223u;
                const float noise = (float) (state >> 8) * 0x1p-24f - 0.5f;
                frame[(size_t) k][(size_t) i] = std::sin (0.0061359f * (float) ((k + 1) * i)) + 0.3f * noise;
            }
    }

    vorn::WavetableReadPlan plan (float u, float w) const
    {
        vorn::WavetableReadPlan p;
        p.low0 = &frame[0];
        p.low1 = &frame[1];
        p.high0 = &frame[2];
        p.high1 = &frame[3];
        p.u = u;
        p.w = w;
        return p;
    }
};

const Frames& frames()
{
    static const Frames f;
    return f;
}

// A run's shaped phases: start + i step, with one phase replaced where odd is set.
struct PhaseCase
{
    const char* name;
    double start, step;
    int oddAt = -1;
    double odd = 0.0;
};

const PhaseCase phaseCases[] {
    { "spanIn32", 0.2, 1.0e-4 },
    { "spanIn64", 0.41, 7.0e-4 },
    { "spanIn128", 0.63, 1.7e-3 },
    { "spanOver128", 0.1, 3.5e-3 },
    { "wholeCycle", 0.05, 0.173 },
    { "roundTheEnd", 0.995, 2.0e-4 },
    { "backwards", 0.02, -9.0e-4 },
    { "cyclesAway", -3.71, 1.3e-3 },
    { "exactlyOne", 1.0, 0.0, 3, -0.0 },
    { "farOutside", 0.3, 1.0e-3, 5, 1.0e6 },
    { "notANumber", 0.3, 1.0e-3, 9, std::numeric_limits<double>::quiet_NaN() },
    { "infinite", 0.3, 1.0e-3, 2, std::numeric_limits<double>::infinity() },
};

std::array<double, runSize> phasesOf (const PhaseCase& c)
{
    std::array<double, runSize> p {};
    for (int i = 0; i < runSize; ++i)
        p[(size_t) i] = c.start + (double) i * c.step;
    if (c.oddAt >= 0)
        p[(size_t) c.oddAt] = c.odd;
    return p;
}

constexpr int counts[] { 8, 16, 24, 40, 64 };

// Each frame weight of a moving run, some of them zero.
std::array<float, runSize> frameWeights()
{
    std::array<float, runSize> u {};
    for (int i = 0; i < runSize; ++i)
        u[(size_t) i] = i % 5 == 0 ? 0.0f : (float) ((i * 37) % 64) / 64.0f;
    return u;
}

constexpr float sentinel = 123.0f;

// Two reads' values compared bit for bit (NaN matching any NaN), and the values past count left alone.
void expectSameBits (const std::array<float, runSize>& read, const std::array<float, runSize>& reference, int count,
                     const std::string& what)
{
    for (int i = 0; i < runSize; ++i)
    {
        const float a = read[(size_t) i], b = reference[(size_t) i];
        if (i >= count)
        {
            EXPECT_EQ (a, sentinel) << what << " wrote past its count at " << i;
            continue;
        }
        const bool same = std::isnan (a) || std::isnan (b) ? std::isnan (a) && std::isnan (b) : std::memcmp (&a, &b, sizeof (a)) == 0;
        EXPECT_TRUE (same) << what << " at " << i << ": " << a << " against " << b;
    }
}

// The levels this processor runs.
std::vector<vorn::InstructionLevel> levelsHere()
{
    std::vector<vorn::InstructionLevel> levels;
    for (int l = 0; l <= (int) vorn::processorInstructionLevel; ++l)
        levels.push_back ((vorn::InstructionLevel) l);
    return levels;
}

std::string levelName (vorn::InstructionLevel level) { return " level " + std::to_string ((int) level); }

// mixPlannedTables at both taps of a phase (readPlannedWavetable with the mixing chosen).
float scalarRead (const vorn::WavetableReadPlan& plan, double phase, bool withFrame, bool withLevel)
{
    const auto tap = vorn::wavetableReaderDetail::tapAt (phase);
    return (1.0f - tap.t) * vorn::mixPlannedTables (plan, tap.i0, withFrame, withLevel)
         + tap.t * vorn::mixPlannedTables (plan, tap.i1, withFrame, withLevel);
}

TEST (TableReadKernels, HeldReadGivesTheScalarBitsAtTheBaselineAndAvx2sAbove)
{
    struct Mixing
    {
        bool withFrame, withLevel;
        float u, w;
    };
    const Mixing mixings[] { { false, false, 0.0f, 0.0f }, { true, false, 0.3f, 0.0f }, { false, true, 0.0f, 0.6f },
                             { true, true, 0.3f, 0.6f }, { true, true, 1.0f, 0.0f } };
    for (const auto level : levelsHere())
        for (const auto& c : phaseCases)
            for (const int count : counts)
                for (const auto& m : mixings)
                    for (const bool rewrap : { true, false })
                    {
                        // The scalar read wraps every phase: unwrapped ones only where the baseline is told to wrap them.
                        if (level == vorn::InstructionLevel::baseline && ! rewrap && (c.start < 0.0 || c.step < 0.0 || c.oddAt >= 0 || c.start + c.step * runSize > 1.0))
                            continue;
                        const auto phases = phasesOf (c);
                        const auto plan = frames().plan (m.u, m.w);
                        std::array<float, runSize> out, reference;
                        out.fill (sentinel);
                        reference.fill (sentinel);
                        vorn::tableReadKernels[level].readThroughPlan (plan, m.withFrame, m.withLevel, phases.data(), count, rewrap, out.data());
                        if (level == vorn::InstructionLevel::baseline)
                            for (int i = 0; i < count; ++i)
                                reference[(size_t) i] = scalarRead (plan, phases[(size_t) i], m.withFrame, m.withLevel);
                        else
                            vorn::tableReadKernels[vorn::InstructionLevel::avx2].readThroughPlan (plan, m.withFrame, m.withLevel, phases.data(),
                                                                                                   count, rewrap, reference.data());
                        expectSameBits (out, reference, count,
                                        std::string (c.name) + levelName (level) + " count " + std::to_string (count) + " frame "
                                            + std::to_string (m.withFrame) + " level " + std::to_string (m.withLevel) + " rewrap "
                                            + std::to_string (rewrap));
                    }
}

// The fixed-point taps from avx2 on lie within a float step of the scalar ones: each value read within
// a few float steps of readPlannedWavetable's (the tables' values lie within 1.3).
TEST (TableReadKernels, HeldReadFromAvx2OnLiesCloseToTheScalarRead)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2)
        GTEST_SKIP() << "no AVX2 on this processor";
    for (const auto& c : phaseCases)
    {
        const auto phases = phasesOf (c);
        const auto plan = frames().plan (0.3f, 0.6f);
        std::array<float, runSize> out;
        vorn::tableReadKernels[vorn::InstructionLevel::avx2].readThroughPlan (plan, true, true, phases.data(), runSize, true, out.data());
        for (int i = 0; i < runSize; ++i)
        {
            const float reference = scalarRead (plan, phases[(size_t) i], true, true);
            if (std::isnan (reference))
                EXPECT_TRUE (std::isnan (out[(size_t) i])) << c.name << " at " << i;
            else
                EXPECT_NEAR (out[(size_t) i], reference, 2.0e-6f) << c.name << " at " << i;
        }
    }
}

TEST (TableReadKernels, MovingFrameWeightsGiveAvx2sBitsAboveAndAreNotTakenAtTheBaseline)
{
    const auto u = frameWeights();
    for (const auto level : levelsHere())
        for (const auto& c : phaseCases)
            for (const int count : counts)
                for (const float w : { 0.0f, 0.45f })
                    for (const bool fastPath : { true, false })
                    {
                        const auto phases = phasesOf (c);
                        const auto plan = frames().plan (0.0f, w);
                        std::array<float, runSize> out, reference;
                        out.fill (sentinel);
                        reference.fill (sentinel);
                        const bool read = vorn::tableReadKernels[level].readMovingFrameWeights (plan, u.data(), count, phases.data(), true,
                                                                                                 fastPath, out.data());
                        const std::string what = std::string (c.name) + levelName (level) + " count " + std::to_string (count) + " w "
                                               + std::to_string (w) + " fast " + std::to_string (fastPath);
                        if (level == vorn::InstructionLevel::baseline)
                        {
                            EXPECT_FALSE (read) << what;
                            continue;
                        }
                        const bool avx2Read = vorn::tableReadKernels[vorn::InstructionLevel::avx2].readMovingFrameWeights (
                            plan, u.data(), count, phases.data(), true, fastPath, reference.data());
                        ASSERT_EQ (read, avx2Read) << what;
                        if (read)
                            expectSameBits (out, reference, count, what);
                    }
}

// A moving run's reads, each sub-sample through its own frames and weights (some weights zero, one
// not a number): the baseline gives readPlannedWavetable's arithmetic lane by lane, the levels above
// avx2's bits.
TEST (TableReadKernels, MovingReadGivesTheScalarBitsAtTheBaselineAndAvx2sAbove)
{
    const float* levels = frames().frame[0].data();
    vorn::MovingRunLanes lanes {};
    for (int i = 0; i < runSize; ++i)
    {
        const int f0 = i % 3, f1 = (i + 1) % 3;
        lanes.tables[0][i] = lanes.tables[2][i] = f0 * vorn::Bank::frameSize;
        lanes.tables[1][i] = lanes.tables[3][i] = f1 * vorn::Bank::frameSize;
        lanes.u[i] = i % 4 == 0 ? 0.0f : (float) ((i * 37) % 64) / 64.0f;
        lanes.w[i] = i % 3 == 0 ? 0.0f : (float) ((i * 11) % 32) / 32.0f;
    }
    lanes.u[13] = std::numeric_limits<float>::quiet_NaN();
    lanes.levelOffsets[1] = vorn::Bank::frameSize; // the upper level one frame on
    for (const auto level : levelsHere())
        for (const auto& c : phaseCases)
            for (const int count : counts)
                for (const bool fastPath : { true, false })
                {
                    const auto phases = phasesOf (c);
                    std::array<float, runSize> out, reference;
                    out.fill (sentinel);
                    reference.fill (sentinel);
                    vorn::tableReadKernels[level].readMoving (levels, lanes, count, phases.data(), true, fastPath, out.data());
                    if (level == vorn::InstructionLevel::baseline)
                        for (int i = 0; i < count; ++i)
                        {
                            vorn::WavetableReadPlan plan;
                            const auto frame = [&] (int k) { return (const vorn::Bank::Frame*) (levels + lanes.levelOffsets[k / 2] + lanes.tables[k][i]); };
                            plan.low0 = frame (0);
                            plan.low1 = frame (1);
                            plan.high0 = frame (2);
                            plan.high1 = frame (3);
                            plan.u = lanes.u[i];
                            plan.w = lanes.w[i];
                            reference[(size_t) i] = vorn::readPlannedWavetable (plan, phases[(size_t) i], fastPath);
                        }
                    else
                        vorn::tableReadKernels[vorn::InstructionLevel::avx2].readMoving (levels, lanes, count, phases.data(), true, fastPath,
                                                                                          reference.data());
                    expectSameBits (out, reference, count,
                                    std::string (c.name) + levelName (level) + " count " + std::to_string (count) + " fast "
                                        + std::to_string (fastPath));
                }
}
} // namespace tableReadKernels
