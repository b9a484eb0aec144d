// The table read kernels at every level the processor offers, bit for bit: the baseline against
// readPlannedWavetable's arithmetic, the levels from avx2 on against avx2's (the fixed-point taps and
// one-step mix), over spans short enough for registers and longer, runs of odd eights, taps going
// round the table's end, phases far from [0, 1] and phases the fixed-point taps leave to the scalar
// ones (too far out, not a number).
#include "engine/dsp/InstructionLevel.h"
#include "engine/banks/WavetableReader.h"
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
void expectSameBits (const std::array<float, runSize>& read, const std::array<float, runSize>& expected, int count,
                     const std::string& what)
{
    for (int i = 0; i < runSize; ++i)
    {
        const float a = read[(size_t) i], b = expected[(size_t) i];
        if (i >= count)
        {
            EXPECT_EQ (a, sentinel) << what << " wrote past its count at " << i;
            continue;
        }
        const bool same = std::isnan (a) || std::isnan (b) ? std::isnan (a) && std::isnan (b) : std::memcmp (&a, &b, sizeof (a)) == 0;
        EXPECT_TRUE (same) << what << " at " << i << ": " << a << " against " << b;
    }
}

// The instruction levels this processor offers from avx2 on.
std::vector<vorn::InstructionLevel> wideLevelsHere()
{
    std::vector<vorn::InstructionLevel> levels;
    for (const auto level : vorn::offeredInstructionLevels())
        if (level >= vorn::InstructionLevel::avx2)
            levels.push_back (level);
    return levels;
}

const vorn::TableReadKernels& at (vorn::InstructionLevel level)
{
    return vorn::tableReadKernels()[level];
}

struct Mixing
{
    bool withFrame, withLevel;
    float u, w;
};

const Mixing mixings[] { { false, false, 0.0f, 0.0f }, { true, false, 0.3f, 0.0f }, { false, true, 0.0f, 0.6f },
                         { true, true, 0.3f, 0.6f }, { true, true, 1.0f, 0.0f } };

// The held read at the baseline is readPlannedWavetable's arithmetic bit for bit, at any count.
TEST (TableReadKernels, HeldReadAtTheBaselineGivesTheScalarBits)
{
    for (const auto& c : phaseCases)
        for (const int count : { 1, 3, 4, 5, 8, 13, 24, 40, 63, 64 })
            for (const auto& m : mixings)
            {
                const auto phases = phasesOf (c);
                const auto plan = frames().plan (m.u, m.w);
                std::array<float, runSize> out, expected;
                out.fill (sentinel);
                expected.fill (sentinel);
                at (vorn::InstructionLevel::baseline).readThroughPlan (plan, m.withFrame, m.withLevel, phases.data(), count, true, out.data());
                for (int i = 0; i < count; ++i)
                {
                    const auto tap = vorn::wavetableReaderDetail::tapAt (phases[(size_t) i]);
                    expected[(size_t) i] = (1.0f - tap.t) * vorn::mixPlannedTables (plan, tap.i0, m.withFrame, m.withLevel)
                                         + tap.t * vorn::mixPlannedTables (plan, tap.i1, m.withFrame, m.withLevel);
                }
                expectSameBits (out, expected, count,
                                std::string (c.name) + " count " + std::to_string (count) + " frame " + std::to_string (m.withFrame)
                                    + " level " + std::to_string (m.withLevel));
            }
}

// The held read from avx2 on gives avx2's bits at every level (the 512-bit read's spans in registers
// and its longer mixed spans included), and each value of a wrapped read lies within a few float steps
// of the scalar one.
TEST (TableReadKernels, HeldReadFromAvx2OnGivesTheSameBits)
{
    for (const auto level : wideLevelsHere())
        for (const auto& c : phaseCases)
            for (const int count : counts)
                for (const auto& m : mixings)
                    for (const bool rewrap : { true, false })
                    {
                        const auto phases = phasesOf (c);
                        const auto plan = frames().plan (m.u, m.w);
                        std::array<float, runSize> out, expected;
                        out.fill (sentinel);
                        expected.fill (sentinel);
                        at (level).readThroughPlan (plan, m.withFrame, m.withLevel, phases.data(), count, rewrap, out.data());
                        at (vorn::InstructionLevel::avx2).readThroughPlan (plan, m.withFrame, m.withLevel, phases.data(), count, rewrap,
                                                                          expected.data());
                        const std::string what = std::string (vorn::instructionLevelName (level)) + " " + c.name + " count "
                                               + std::to_string (count) + " frame " + std::to_string (m.withFrame) + " level "
                                               + std::to_string (m.withLevel) + " rewrap " + std::to_string (rewrap);
                        expectSameBits (out, expected, count, what);
                        for (int i = 0; i < count; ++i)
                            if (rewrap && std::isfinite (phases[(size_t) i]))
                                EXPECT_NEAR (out[(size_t) i], vorn::readPlannedWavetable (plan, phases[(size_t) i], false), 2.0e-5f)
                                    << what << " at " << i;
                    }
}

TEST (TableReadKernels, MovingFrameWeightsFromAvx2OnGiveTheSameBits)
{
    const auto u = frameWeights();
    std::array<float, runSize> unused {};
    EXPECT_FALSE (at (vorn::InstructionLevel::baseline)
                      .readMovingFrameWeights (frames().plan (0.0f, 0.5f), u.data(), 8, phasesOf (phaseCases[0]).data(), true, true,
                                               unused.data()));
    for (const auto level : wideLevelsHere())
        for (const auto& c : phaseCases)
            for (const int count : counts)
                for (const float w : { 0.0f, 0.45f })
                    for (const bool fastPath : { true, false })
                    {
                        const auto phases = phasesOf (c);
                        const auto plan = frames().plan (0.0f, w);
                        std::array<float, runSize> out, expected;
                        out.fill (sentinel);
                        expected.fill (sentinel);
                        const bool read = at (level).readMovingFrameWeights (plan, u.data(), count, phases.data(), true, fastPath, out.data());
                        const bool readAtAvx2 = at (vorn::InstructionLevel::avx2)
                                                    .readMovingFrameWeights (plan, u.data(), count, phases.data(), true, fastPath, expected.data());
                        const std::string what = std::string (vorn::instructionLevelName (level)) + " " + c.name + " count "
                                               + std::to_string (count) + " w " + std::to_string (w) + " fast " + std::to_string (fastPath);
                        ASSERT_EQ (read, readAtAvx2) << what;
                        if (read)
                            expectSameBits (out, expected, count, what);
                    }
}

// A moving run's lanes: each sub-sample through its own plan of the four frames (laid one after
// another, as a bank's tables), some frame and level weights zero.
vorn::MovingRunLanes movingLanes()
{
    vorn::MovingRunLanes lanes {};
    for (int i = 0; i < runSize; ++i)
    {
        for (int k = 0; k < 4; ++k)
            lanes.tables[k][i] = ((i + k * 3) % 4) * vorn::Bank::frameSize;
        lanes.u[i] = i % 5 == 0 ? 0.0f : (float) ((i * 37) % 64) / 64.0f;
        lanes.w[i] = i % 3 == 0 ? 0.0f : (float) ((i * 11) % 32) / 32.0f;
    }
    return lanes;
}

// The moving read at the baseline is each sub-sample's readPlannedWavetable bit for bit (from any
// first sub-sample on), and from avx2 on every level gives avx2's bits.
TEST (TableReadKernels, MovingReadGivesTheScalarBitsAtTheBaselineAndAvx2sFromAvx2On)
{
    const vorn::MovingRunLanes lanes = movingLanes();
    const float* levels = frames().frame[0].data();
    const auto planOf = [&] (int i)
    {
        vorn::WavetableReadPlan plan;
        const auto frame = [&] (int k) { return &frames().frame[(size_t) (lanes.tables[k][i] / vorn::Bank::frameSize)]; };
        plan.low0 = frame (0);
        plan.low1 = frame (1);
        plan.high0 = frame (2);
        plan.high1 = frame (3);
        plan.u = lanes.u[i];
        plan.w = lanes.w[i];
        return plan;
    };
    for (const auto& c : phaseCases)
        for (const bool fastPath : { true, false })
        {
            const auto phases = phasesOf (c);
            for (const int first : { 0, 4, 12 })
                for (const int count : { 4, 8, 20, 52 - first })
                {
                    std::array<float, runSize> out, expected;
                    out.fill (sentinel);
                    expected.fill (sentinel);
                    at (vorn::InstructionLevel::baseline).readMoving (levels, lanes, first, count, phases.data(), true, fastPath, out.data());
                    for (int i = first; i < first + count; ++i)
                        expected[(size_t) i] = vorn::readPlannedWavetable (planOf (i), phases[(size_t) i], fastPath);
                    for (int i = 0; i < first; ++i)
                        EXPECT_EQ (out[(size_t) i], sentinel) << "wrote before its first at " << i;
                    std::array<float, runSize> shifted, shiftedExpected;
                    shifted.fill (sentinel);
                    shiftedExpected.fill (sentinel);
                    std::copy (out.begin() + first, out.end(), shifted.begin());
                    std::copy (expected.begin() + first, expected.end(), shiftedExpected.begin());
                    expectSameBits (shifted, shiftedExpected, count,
                                    std::string ("baseline ") + c.name + " first " + std::to_string (first) + " count " + std::to_string (count));
                }
            for (const auto level : wideLevelsHere())
                for (const int count : counts)
                {
                    std::array<float, runSize> out, expected;
                    out.fill (sentinel);
                    expected.fill (sentinel);
                    at (level).readMoving (levels, lanes, 0, count, phases.data(), true, fastPath, out.data());
                    at (vorn::InstructionLevel::avx2).readMoving (levels, lanes, 0, count, phases.data(), true, fastPath, expected.data());
                    expectSameBits (out, expected, count,
                                    std::string (vorn::instructionLevelName (level)) + " " + c.name + " count " + std::to_string (count));
                }
        }
}
} // namespace tableReadKernels
