// The 512-bit table reads against the 256-bit ones, bit for bit: the same run read with the 512-bit
// paths taken and not, over spans short enough for registers and longer, runs of odd eights, taps
// going round the table's end, phases far from [0, 1] and phases the fixed-point taps leave to the
// 256-bit read (too far out, not a number).
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/OscillatorRunWide.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tableReadWide512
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
void expectSameBits (const std::array<float, runSize>& wide512, const std::array<float, runSize>& wide256, int count,
                     const std::string& what)
{
    for (int i = 0; i < runSize; ++i)
    {
        const float a = wide512[(size_t) i], b = wide256[(size_t) i];
        if (i >= count)
        {
            EXPECT_EQ (a, sentinel) << what << " wrote past its count at " << i;
            continue;
        }
        const bool same = std::isnan (a) || std::isnan (b) ? std::isnan (a) && std::isnan (b) : std::memcmp (&a, &b, sizeof (a)) == 0;
        EXPECT_TRUE (same) << what << " at " << i << ": " << a << " against " << b;
    }
}

bool canTest()
{
    return (vorn::processorInstructionLevel >= vorn::InstructionLevel::avx512) && (vorn::processorInstructionLevel >= vorn::InstructionLevel::avx2);
}

TEST (TableReadWide512, HeldReadGivesTheBitsOfThe256BitRead)
{
    if (! canTest())
        GTEST_SKIP() << "no AVX-512 on this processor";
    struct Mixing
    {
        bool withFrame, withLevel;
        float u, w;
    };
    const Mixing mixings[] { { false, false, 0.0f, 0.0f }, { true, false, 0.3f, 0.0f }, { false, true, 0.0f, 0.6f },
                             { true, true, 0.3f, 0.6f }, { true, true, 1.0f, 0.0f } };
    for (const auto& c : phaseCases)
        for (const int count : counts)
            for (const auto& m : mixings)
                for (const bool rewrap : { true, false })
                {
                    const auto phases = phasesOf (c);
                    const auto plan = frames().plan (m.u, m.w);
                    std::array<float, runSize> out[2];
                    for (const bool taken : { true, false })
                    {
                        const vorn::InstructionLevelSetting setting (taken ? vorn::InstructionLevel::avx512 : vorn::InstructionLevel::avx2Fma);
                        auto& o = out[taken ? 0 : 1];
                        o.fill (sentinel);
                        vorn::readThroughPlanWide (plan, m.withFrame, m.withLevel, phases.data(), count, rewrap, o.data());
                    }
                    expectSameBits (out[0], out[1], count,
                                    std::string (c.name) + " count " + std::to_string (count) + " frame " + std::to_string (m.withFrame)
                                        + " level " + std::to_string (m.withLevel) + " rewrap " + std::to_string (rewrap));
                }
}

TEST (TableReadWide512, MovingFrameWeightsGiveTheBitsOfThe256BitRead)
{
    if (! canTest())
        GTEST_SKIP() << "no AVX-512 on this processor";
    const auto u = frameWeights();
    for (const auto& c : phaseCases)
        for (const int count : counts)
            for (const float w : { 0.0f, 0.45f })
                for (const bool fastPath : { true, false })
                {
                    const auto phases = phasesOf (c);
                    const auto plan = frames().plan (0.0f, w);
                    std::array<float, runSize> out[2];
                    bool read[2] {};
                    for (const bool taken : { true, false })
                    {
                        const vorn::InstructionLevelSetting setting (taken ? vorn::InstructionLevel::avx512 : vorn::InstructionLevel::avx2Fma);
                        auto& o = out[taken ? 0 : 1];
                        o.fill (sentinel);
                        read[taken ? 0 : 1] = vorn::readMovingFrameWeightsWide (plan, u.data(), count, phases.data(), true, fastPath, o.data());
                    }
                    const std::string what = std::string (c.name) + " count " + std::to_string (count) + " w " + std::to_string (w)
                                             + " fast " + std::to_string (fastPath);
                    ASSERT_EQ (read[0], read[1]) << what;
                    if (read[0])
                        expectSameBits (out[0], out[1], count, what);
                }
}
} // namespace tableReadWide512
