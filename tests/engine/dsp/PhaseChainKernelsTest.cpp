// The phase chains' lane passes at every level the processor offers, against their scalar forms, bit
// for bit: held phases of ordinary, tiny and almost half-cycle steps, cycle end bytes with other bits
// set, and phases that fall back, at every run length up to 64.
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseChainKernels.h"
#include "engine/dsp/PhaseChains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
namespace phaseChainKernelsTest
{
bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

TEST (PhaseChainKernelsTest, EveryLevelGivesTheScalarForms)
{
    struct HeldCase
    {
        double start, step;
    };
    const HeldCase held[] { { 0.1, 261.6255653005986 / 192000.0 }, { 0.0, 0.0 }, { 0.2, 0.4999999 },
                            { std::nextafter (1.0, 0.0), 0x1p-20 }, { 1.0e-300, 0.001 }, { 0.7, 0.3711 } };
    std::uint8_t ends[64];
    double falling[64];
    for (int i = 0; i < 64; ++i)
    {
        ends[i] = (std::uint8_t) ((i * 37 + i / 5) % 256);
        falling[i] = i % 7 == 3 ? 0.9 - 0.01 * i : std::fmod (0.13 * i, 1.0);
    }
    const vorn::PhaseChainKernels& scalar = vorn::scalarPhaseChains;
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::PhaseChainKernels& k = vorn::phaseChainKernels()[level];
        for (int n = 0; n <= 64; ++n)
        {
            SCOPED_TRACE (testing::Message() << "n " << n);
            for (const auto& c : held)
            {
                double got[64], expected[64];
                std::fill (got, got + 64, -1.0);
                std::fill (expected, expected + 64, -1.0);
                k.heldPhases (c.start, c.step, n, got);
                scalar.heldPhases (c.start, c.step, n, expected);
                for (int j = 0; j < 64; ++j)
                    ASSERT_TRUE (sameBits (got[j], expected[j])) << "start " << c.start << " step " << c.step << " j " << j;
            }
            EXPECT_EQ (k.cycleEndMask (ends, n), scalar.cycleEndMask (ends, n));
            EXPECT_EQ (k.phaseFalls (falling, n), scalar.phaseFalls (falling, n));
        }
    }
}

} // namespace phaseChainKernelsTest
} // namespace
