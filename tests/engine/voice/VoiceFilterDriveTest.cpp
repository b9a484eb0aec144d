// The filter drive's single-precision tanh swept over every binade against the standard library, its
// four-, eight- and sixteen-lane forms against the scalar one bit for bit, and the runs (four and eight wide) against
// sub-sample calls.
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/OscillatorRunWide.h"
#include "engine/voice/VoiceFilterDrive.h"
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

TEST (VoiceFilterDriveTest, RunsGiveTheScalarBitsInEveryLane)
{
    // Inputs across the seams, the special values and ordinary signal levels; lengths that leave
    // a remainder after the four-lane steps.
    std::vector<float> in { 0.0f, -0.0f, 1.0e-40f, 0.1f, -0.2499f, 0.25f, -0.2501f, 0.7f, -3.0f, 21.99f, 22.0f, -40.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 1.0e30f, 5.5f };
    for (std::uint32_t bits = 0x3a000000u; bits < 0x42000000u; bits += 0x2345u)
        in.push_back (floatOfBits (bits | ((bits & 0x100u) << 23)));
    const int n = (int) in.size();
    std::vector<float> gains ((size_t) n), scales ((size_t) n), out ((size_t) n), broadcastOut ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        gains[(size_t) i] = 1.0f + 0.37f * (float) (i % 5);
        scales[(size_t) i] = 1.0f / std::sqrt (gains[(size_t) i]);
    }
    vorn::driveTanhRun (gains.data(), scales.data(), in.data(), n, out.data());
    vorn::driveTanhRun (1.5f, 0.8f, in.data(), n, broadcastOut.data());
    // The eight-wide run, where there is AVX2, gives the same as the four-wide one.
    std::vector<float> eightOut ((size_t) n);
#if VORN_FILTER_DRIVE_AVX2
    if ((vorn::processorInstructionLevel >= vorn::InstructionLevel::avx2))
        vorn::driveTanhRunEight (1.5f, 0.8f, in.data(), n, eightOut.data());
    else
#endif
        eightOut = broadcastOut;
    for (int i = 0; i < n; ++i)
    {
        const float x = in[(size_t) i];
        SCOPED_TRACE (x);
        const float expected = vorn::driveTanhFloat (gains[(size_t) i] * x) * scales[(size_t) i];
        EXPECT_TRUE (sameBits (out[(size_t) i], expected) || (std::isnan (expected) && std::isnan (out[(size_t) i])));
        const float broadcastExpected = vorn::driveTanhFloat (1.5f * x) * 0.8f;
        EXPECT_TRUE (sameBits (broadcastOut[(size_t) i], broadcastExpected)
                     || (std::isnan (broadcastExpected) && std::isnan (broadcastOut[(size_t) i])));
        EXPECT_TRUE (sameBits (eightOut[(size_t) i], broadcastExpected)
                     || (std::isnan (broadcastExpected) && std::isnan (eightOut[(size_t) i])));
    }
}
#if VORN_FILTER_DRIVE_AVX2
__attribute__ ((target ("avx2"))) void driveEightLanes (const float* in, float* out)
{
    _mm256_storeu_ps (out, vorn::driveTanhEight (_mm256_loadu_ps (in)));
}

__attribute__ ((target ("avx512f,avx512dq,avx2,fma"))) void driveSixteenLanes (const float* in, float* out)
{
    _mm512_storeu_ps (out, vorn::driveTanhSixteen (_mm512_loadu_ps (in)));
}

TEST (VoiceFilterDriveTest, EightAndSixteenLanesGiveTheScalarBits)
{
    struct Width { int lanes; bool available; void (*drive) (const float*, float*); };
    const Width widths[] { { 8, (vorn::processorInstructionLevel >= vorn::InstructionLevel::avx2), driveEightLanes },
                           { 16, (vorn::processorInstructionLevel >= vorn::InstructionLevel::avx512), driveSixteenLanes } };
    for (const auto& width : widths)
    {
        if (! width.available)
            continue;
        SCOPED_TRACE (width.lanes);
        // Every 127th bit pattern of both signs (denormals and the largest included), then the specials,
        // a register at a time.
        float batch[16];
        int filled = 0, mismatches = 0;
        const auto check = [&] (float x)
        {
            batch[filled++] = x;
            if (filled < width.lanes)
                return;
            filled = 0;
            float out[16];
            width.drive (batch, out);
            for (int j = 0; j < width.lanes; ++j)
            {
                const float expected = vorn::driveTanhFloat (batch[j]);
                const bool same = sameBits (out[j], expected) || (std::isnan (expected) && std::isnan (out[j]));
                if (! same && ++mismatches <= 10)
                    ADD_FAILURE() << batch[j];
            }
        };
        floatSweep::forEveryNthFloat (127, true, check);
        for (float x : { 0.0f, -0.0f, 0.25f, 22.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN() })
            check (x);
        while (filled != 0)
            check (1.0f);
        EXPECT_EQ (mismatches, 0);
    }
}
#endif
} // namespace
