// A run's phase modulation at every level the processor offers, against the scalar forms, bit for bit:
// every run length up to 64, amounts held and moving, zeros of either sign among other values, and
// values that are not numbers or infinite.
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/PhaseModulationKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
namespace phaseModulationKernelsTest
{
// Compares bytes, so 0.0 and -0.0 differ and two NaNs match only with the same bits.
bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

TEST (PhaseModulationKernelsTest, EveryLevelGivesTheScalarForms)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    float x[64], amounts[64], offsets[64];
    double phases[64];
    for (int i = 0; i < 64; ++i)
    {
        // Every ninth value from index 4 is an edge case, chosen by i % 5: index 4 takes -3.0e-39,
        // 13 takes 1.0e30 and 22 the NaN. Over 64 values each of the five appears.
        const float edges[] { -0.0f, inf, nan, 1.0e30f, -3.0e-39f };
        x[i] = i % 9 == 4 ? edges[(size_t) i % 5] : 0.8f * (float) std::sin (0.37 * i);
        amounts[i] = 0.5f + 0.01f * (float) i;
        offsets[i] = 0.001f * (float) (i % 17) - 0.004f;
        phases[i] = std::fmod (0.0731 * i, 1.0);
    }
    // Zero runs (of either sign) with one other value placed at each place.
    float zeros[64];
    // Both signs are mixed because -0.0 has a bit set and must still count as zero.
    for (int i = 0; i < 64; ++i)
        zeros[i] = i % 3 == 0 ? -0.0f : 0.0f;
    const vorn::PhaseModulationKernels& scalar = vorn::scalarPhaseModulation;
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::PhaseModulationKernels& k = vorn::phaseModulationKernels()[level];
        for (int n = 0; n <= 64; ++n)
        {
            SCOPED_TRACE (testing::Message() << "n " << n);
            // For n 0 this requires an empty run to count as all zero.
            EXPECT_TRUE (k.allZero (zeros, n));
            for (int at = 0; at < n; ++at)
            {
                float oneOther[64];
                std::memcpy (oneOther, zeros, sizeof (oneOther));
                // Even places get the smallest float above 0, which must not be flushed to zero;
                // odd places get a NaN, which must not pass as zero either.
                oneOther[at] = at % 2 == 0 ? 1.0e-45f : -nan;
                ASSERT_FALSE (k.allZero (oneOther, n)) << "at " << at;
            }
            EXPECT_EQ (k.allZero (x, n), scalar.allZero (x, n));
            double got[64], expected[64];
            std::memcpy (got, phases, sizeof (got));
            std::memcpy (expected, phases, sizeof (expected));
            k.addPhaseOffsets (got, offsets, n);
            scalar.addPhaseOffsets (expected, offsets, n);
            // Compares all 64 entries, not just n, so a kernel that writes past the end of the run
            // fails.
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (sameBits (got[i], expected[i])) << "offsets, i " << i;
            for (const bool moving : { false, true })
            {
                // Both functions add in place, so the phases are restored before each round.
                std::memcpy (got, phases, sizeof (got));
                std::memcpy (expected, phases, sizeof (expected));
                // A null amounts pointer selects the held amount 0.75; otherwise the amounts are
                // read per value.
                k.addPhaseModulation (got, x, moving ? amounts : nullptr, 0.75f, offsets, n);
                scalar.addPhaseModulation (expected, x, moving ? amounts : nullptr, 0.75f, offsets, n);
                // Infinite or NaN inputs can give NaN phases, whose bits may differ between
                // levels, so any NaN matches any other here.
                for (int i = 0; i < 64; ++i)
                    ASSERT_TRUE (sameBits (got[i], expected[i]) || (std::isnan (got[i]) && std::isnan (expected[i])))
                        << "modulation, moving " << moving << " i " << i;
            }
        }
    }
}

} // namespace phaseModulationKernelsTest
} // namespace
