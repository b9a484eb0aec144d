// The modulation effect's LFO values and phaser coefficients of a run against the scalar functions,
// value by value, bit for bit, at every instruction level.
#include <gtest/gtest.h>

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/effects/ModulationSweeps.h"
#include "engine/effects/PhaserCoefficient.h"

#include <cstring>
#include <vector>

namespace
{
TEST (ModulationSweepsTest, RunGivesTheScalarValuesAtEveryLevel)
{
    // Positions through several cycles and of both signs; depths that reach the centre's limit at the
    // lower rate (2^6 x 300 Hz above 0.4 x 22.05 kHz) and the bottom of the sweep.
    std::vector<double> positions { 0.0, -0.0, 0.25, 0.5, 0.75, 1.0, -0.3, 1.0e-300, 3.7, -2.125 };
    for (int i = 0; i < 130; ++i)
        positions.push_back (-1.5 + i * 0.0371);
    const struct { float depth; double sampleRate; } settings[] = { { 0.0f, 48000.0 }, { 0.5f, 44100.0 }, { 1.0f, 22050.0 },
                                                                    { -1.0f, 96000.0 }, { 0.83f, 8000.0 } };
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::InstructionLevelSetting setting (level);
        for (const auto& s : settings)
            for (const int n : { 0, 1, 2, 3, 6, 9, 14, 17, (int) positions.size() })
            {
                SCOPED_TRACE (testing::Message() << "depth " << s.depth << ", rate " << s.sampleRate << ", " << n << " positions");
                std::vector<float> lfo ((size_t) n + 1, 7.0f), g ((size_t) n + 1, 7.0f);
                vorn::modulationSweeps (positions.data(), n, s.depth, s.sampleRate, lfo.data(), g.data());
                for (int i = 0; i < n; ++i)
                {
                    const float wantLfo = (float) vorn::cycleSine (positions[(size_t) i]);
                    const double swept = 300.0 * vorn::exp2Polynomial (3.0 * ((double) s.depth * wantLfo + 1.0));
                    const double limit = 0.4 * s.sampleRate;
                    const float wantG = (float) vorn::phaserAllpassCoefficient ((swept < limit ? swept : limit) / s.sampleRate);
                    ASSERT_EQ (std::memcmp (&lfo[(size_t) i], &wantLfo, sizeof (float)), 0) << "position " << i;
                    ASSERT_EQ (std::memcmp (&g[(size_t) i], &wantG, sizeof (float)), 0) << "position " << i;
                }
                EXPECT_EQ (lfo[(size_t) n], 7.0f);
                EXPECT_EQ (g[(size_t) n], 7.0f);
            }
    }
}
} // namespace
