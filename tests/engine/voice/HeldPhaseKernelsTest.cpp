#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseChains.h"
#include "engine/voice/HeldPhaseKernels.h"

#include <cmath>
#include <cstring>

namespace
{
// The phases of a held step with their cycle ends at every level offered are heldPhases' bit for bit,
// and the cycle ends heldPhaseRun's, at every run length (the lanes and the
// one-by-one tail): ordinary, tiny, no and almost half-cycle steps from starts at 0, inside and just
// below 1, and a step that reaches exactly 1 after the 64th step from 0.5 (runs that end no cycle
// up to n 63, and one whose last step ends it).
TEST (HeldPhaseKernelsTest, EveryLevelGivesTheSamePhases)
{
    for (const vorn::InstructionLevel level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::HeldPhaseKernels& kernels = vorn::heldPhaseKernels()[level];
        const double starts[] { 0.0, 0.3183, 0.5, std::nextafter (1.0, 0.0) };
        const double steps[] { 261.6255653005986 / 192000.0, 0.0371, 0x1p-56, 0.0, 0.4999999, 0.5 / 64.0 };
        for (const double start : starts)
            for (const double step : steps)
                for (int n = 0; n <= 64; ++n)
                {
                    if (n == 0)
                        continue;
                    double lanes[64], withEnds[64];
                    vorn::heldPhases (start, step, n, lanes);
                    // With the cycle ends from the lanes' whole parts: heldPhaseRun's phases and ends.
                    double phase = start;
                    std::uint64_t ends = 0;
                    vorn::heldPhaseRun (phase, step, n, lanes, &ends);
                    EXPECT_EQ (kernels.heldPhasesAndEnds (start, step, n, withEnds), ends)
                        << "start " << start << " step " << step << " n " << n;
                    EXPECT_EQ (std::memcmp (withEnds, lanes, sizeof (double) * (size_t) n), 0)
                        << "start " << start << " step " << step << " n " << n;
                }
    }
}

// The phases of a held step with a run's phase modulation added in the same pass are the held phases
// with phase + (double) (x x amount) + (double) offset added afterwards, bit for bit, and the cycle
// ends those of the phases without it: at every run length (the lanes and the one-by-one tail), with
// a held amount or a row of them, with and without each part, over samples of both signs (zeros of
// both signs, a tiny and a large one) from starts whose runs end no cycle and several.
TEST (HeldPhaseKernelsTest, AddingInTheSamePassGivesTheSamePhases)
{
    for (const vorn::InstructionLevel level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::HeldPhaseKernels& kernels = vorn::heldPhaseKernels()[level];
        float x[64], amounts[64], offsets[64];
        for (int j = 0; j < 64; ++j)
        {
            x[j] = j % 9 == 0 ? (j % 2 == 0 ? 0.0f : -0.0f) : std::sin (0.7f * (float) j) * (j % 13 == 0 ? 1.0e20f : 1.0f);
            amounts[j] = j % 5 == 0 ? -0.0f : 0.3f - 0.011f * (float) j;
            offsets[j] = j % 7 == 0 ? 0.0f : 1.0e-9f * (float) (j - 31) + 0.25f * std::cos ((float) j);
        }
        struct Case
        {
            const float* x;
            const float* amounts;
            float amount;
            const float* offsets;
        };
        const Case cases[] {
            { x, nullptr, 0.37f, offsets }, { x, amounts, 0.0f, offsets }, { x, nullptr, -0.0f, nullptr },
            { nullptr, nullptr, 0.0f, offsets }, { nullptr, nullptr, 0.0f, nullptr },
        };
        const double starts[] { 0.0, 0.3183, std::nextafter (1.0, 0.0) };
        const double steps[] { 261.6255653005986 / 192000.0, 0.0371, 0.0, 0.4999999 };
        for (const auto& c : cases)
            for (const double start : starts)
                for (const double step : steps)
                    for (int n = 1; n <= 64; ++n)
                    {
                        double expected[64], added[64], addedWithEnds[64], plain[64];
                        const std::uint64_t ends = kernels.heldPhasesAndEnds (start, step, n, plain);
                        vorn::heldPhases (start, step, n, expected);
                        for (int j = 0; j < n; ++j)
                        {
                            if (c.x != nullptr)
                                expected[j] = expected[j] + (double) (c.x[j] * (c.amounts != nullptr ? c.amounts[j] : c.amount));
                            if (c.offsets != nullptr)
                                expected[j] = expected[j] + (double) c.offsets[j];
                        }
                        const vorn::HeldPhaseAdditions additions { c.x, c.amounts, c.amount, c.offsets };
                        kernels.heldPhasesAdded (start, step, n, additions, added);
                        EXPECT_EQ (kernels.heldPhasesAndEndsAdded (start, step, n, additions, addedWithEnds), ends);
                        EXPECT_EQ (std::memcmp (added, expected, sizeof (double) * (size_t) n), 0)
                            << "start " << start << " step " << step << " n " << n;
                        EXPECT_EQ (std::memcmp (addedWithEnds, expected, sizeof (double) * (size_t) n), 0)
                            << "start " << start << " step " << step << " n " << n;
                    }
    }
}
} // namespace
