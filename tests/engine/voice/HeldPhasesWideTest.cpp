#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseChains.h"
#include "engine/voice/OscillatorRunWide.h"

#include <cmath>
#include <cstring>

namespace
{
// The phases of a held step four per AVX2 instruction are the two-per-instruction ones bit for bit,
// and the cycle ends taken with them heldPhaseRun's, at every run length (the lanes and the
// one-by-one tail): ordinary, tiny, no and almost half-cycle steps from starts at 0, inside and just
// below 1, and a step that reaches exactly 1 after the 64th step from 0.5 (runs that end no cycle
// up to n 63, and one whose last step ends it).
TEST (HeldPhasesWideTest, FourPerInstructionGiveTheSamePhases)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2)
        GTEST_SKIP() << "no AVX2 here";
    const double starts[] { 0.0, 0.3183, 0.5, std::nextafter (1.0, 0.0) };
    const double steps[] { 261.6255653005986 / 192000.0, 0.0371, 0x1p-56, 0.0, 0.4999999, 0.5 / 64.0 };
    for (const double start : starts)
        for (const double step : steps)
            for (int n = 0; n <= 64; ++n)
            {
                double wide[64], lanes[64], withEnds[64];
                vorn::heldPhasesWide (start, step, n, wide);
                vorn::heldPhases (start, step, n, lanes);
                EXPECT_EQ (std::memcmp (wide, lanes, sizeof (double) * (size_t) n), 0)
                    << "start " << start << " step " << step << " n " << n;
                if (n == 0)
                    continue;
                // With the cycle ends from the lanes' whole parts: heldPhaseRun's phases and ends.
                double phase = start;
                std::uint64_t ends = 0;
                vorn::heldPhaseRun (phase, step, n, lanes, &ends);
                EXPECT_EQ (vorn::heldPhasesAndEndsWide (start, step, n, withEnds), ends)
                    << "start " << start << " step " << step << " n " << n;
                EXPECT_EQ (std::memcmp (withEnds, lanes, sizeof (double) * (size_t) n), 0)
                    << "start " << start << " step " << step << " n " << n;
            }
}
} // namespace
