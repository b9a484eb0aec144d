// The filter drive's single-precision tanh swept over every binade against the standard library, and its
// lanes at every instruction level (the filter kernels' drive runs) against the scalar one bit for bit.
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/VoiceFilterDrive.h"
#include "engine/voice/VoiceFilterKernels.h"
#include "tests/engine/dsp/FloatSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using floatSweep::floatOfBits;

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

TEST (VoiceFilterDriveTest, TanhOverAllFloatsWithinOneMillionth)
{
    // Every 127th positive bit pattern (the function is odd: the sign is copied), denormals
    // included, plus both seams.
    double worst = 0.0;
    const auto check = [&worst] (float x)
    {
        const double exact = std::tanh ((double) x);
        const double approximation = vorn::driveTanhFloat (x);
        worst = std::max (worst, floatSweep::relativeError (approximation, exact));
        EXPECT_TRUE (sameBits (vorn::driveTanhFloat (-x), -vorn::driveTanhFloat (x))) << x;
    };
    floatSweep::forEveryNthFloat (127, false, check);
    for (float seam : { 0.25f, 22.0f, 1.0f })
        for (float x : { std::nextafter (seam, 0.0f), seam, std::nextafter (seam, 100.0f) })
            check (x);
    EXPECT_LT (worst, 1.0e-6);

    constexpr float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE (std::signbit (vorn::driveTanhFloat (-0.0f)));
    EXPECT_EQ (vorn::driveTanhFloat (1.0e-40f), 1.0e-40f);
    EXPECT_EQ (vorn::driveTanhFloat (inf), 1.0f);
    EXPECT_EQ (vorn::driveTanhFloat (-inf), -1.0f);
    EXPECT_EQ (vorn::driveTanhFloat (std::numeric_limits<float>::max()), 1.0f);
    EXPECT_TRUE (std::isnan (vorn::driveTanhFloat (std::numeric_limits<float>::quiet_NaN())));
}

// The levels the processor offers, from the baseline up.
std::vector<vorn::InstructionLevel> levelsHere()
{
    std::vector<vorn::InstructionLevel> levels;
    for (int i = 0; i <= (int) vorn::processorInstructionLevel; ++i)
        levels.push_back ((vorn::InstructionLevel) i);
    return levels;
}

// The filter kernels' drive runs at every level, with a gain and scale per sub-sample and with one for
// all: the scalar bits in every lane, the last lanes (n not a whole number of registers) included.
TEST (VoiceFilterDriveTest, RunsGiveTheScalarBitsInEveryLane)
{
    // Inputs across the seams, the special values and ordinary signal levels; lengths that leave
    // a remainder after the whole registers.
    std::vector<float> in { 0.0f, -0.0f, 1.0e-40f, 0.1f, -0.2499f, 0.25f, -0.2501f, 0.7f, -3.0f, 21.99f, 22.0f, -40.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 1.0e30f, 5.5f };
    for (std::uint32_t bits = 0x3a000000u; bits < 0x42000000u; bits += 0x2345u)
        in.push_back (floatOfBits (bits | ((bits & 0x100u) << 23)));
    const int n = (int) in.size();
    std::vector<float> gains ((size_t) n), scales ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        gains[(size_t) i] = 1.0f + 0.37f * (float) (i % 5);
        scales[(size_t) i] = 1.0f / std::sqrt (gains[(size_t) i]);
    }
    for (const auto level : levelsHere())
        for (const int length : { n, n - 1, 15, 7, 3, 1 })
        {
            SCOPED_TRACE (testing::Message() << "level " << (int) level << ", " << length << " sub-samples");
            const auto& kernels = vorn::voiceFilterKernels[level];
            std::vector<float> out ((size_t) n, 7.0f), heldOut ((size_t) n, 7.0f);
            kernels.driveRun (gains.data(), scales.data(), in.data(), length, out.data());
            kernels.driveRunHeld (1.5f, 0.8f, in.data(), length, heldOut.data());
            for (int i = 0; i < n; ++i)
            {
                const float x = in[(size_t) i];
                SCOPED_TRACE (x);
                const float expected = i < length ? vorn::driveTanhFloat (gains[(size_t) i] * x) * scales[(size_t) i] : 7.0f;
                EXPECT_TRUE (sameBits (out[(size_t) i], expected) || (std::isnan (expected) && std::isnan (out[(size_t) i])));
                const float heldExpected = i < length ? vorn::driveTanhFloat (1.5f * x) * 0.8f : 7.0f;
                EXPECT_TRUE (sameBits (heldOut[(size_t) i], heldExpected)
                             || (std::isnan (heldExpected) && std::isnan (heldOut[(size_t) i])));
            }
        }
}

// Every 127th bit pattern of both signs (denormals and the largest included) and the specials through
// the lanes of every level (gain and scale 1, which change no bits): the scalar bits.
TEST (VoiceFilterDriveTest, EveryLevelsLanesGiveTheScalarBits)
{
    std::vector<float> in;
    floatSweep::forEveryNthFloat (127, true, [&in] (float x) { in.push_back (x); });
    for (float x : { 0.0f, -0.0f, 0.25f, 22.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN() })
        in.push_back (x);
    std::vector<float> out (in.size());
    for (const auto level : levelsHere())
    {
        SCOPED_TRACE ((int) level);
        vorn::voiceFilterKernels[level].driveRunHeld (1.0f, 1.0f, in.data(), (int) in.size(), out.data());
        int mismatches = 0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const float expected = vorn::driveTanhFloat (in[i]);
            const bool same = sameBits (out[i], expected) || (std::isnan (expected) && std::isnan (out[i]));
            if (! same && ++mismatches <= 10)
                ADD_FAILURE() << in[i];
        }
        EXPECT_EQ (mismatches, 0);
    }
}
} // namespace
