// The phaser's stage pairs against the scalar stages, channel by channel, bit for bit, at every level.
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/effects/PhaserStagePair.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Stages = vorn::PhaserStagePair::Stages;

void scalarStep (Stages& z, float (&u)[2], const float (&g)[2])
{
    for (int c = 0; c < 2; ++c)
        for (auto& stage : z[(size_t) c])
        {
            const float y = stage - g[c] * u[c];
            stage = g[c] * y + u[c];
            u[c] = y;
        }
}

TEST (PhaserStagePairTest, StepsAndClearsAsTheScalarStages)
{
    Stages start;
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 6; ++k)
            start[(size_t) c][(size_t) k] = 0.1f * (float) (k + 1) * (c == 0 ? 1.0f : -1.3f);
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::InstructionLevelSetting setting (level);
        vorn::PhaserStagePair pair (start);
        Stages want = start;
        for (int i = 0; i < 200; ++i)
        {
            // Inputs of both signs, a zero of each sign, and an overflow in the right channel at 150
            // that clears its stages.
            float u[2] { std::sin (0.37f * (float) i), i == 150 ? inf : (i % 7 == 3 ? -0.0f : 0.8f * std::cos (0.11f * (float) i)) };
            float wantU[2] { u[0], u[1] };
            const float g[2] { 0.2f + 0.003f * (float) i, -0.45f + 0.004f * (float) i };
            pair.step (u, g);
            scalarStep (want, wantU, g);
            ASSERT_EQ (std::memcmp (u, wantU, sizeof (u)), 0) << "sample " << i;
            for (int c = 0; c < 2; ++c)
                if (! std::isfinite (u[c]))
                {
                    pair.clear (c);
                    want[(size_t) c] = {};
                }
        }
        Stages got;
        pair.storeTo (got);
        EXPECT_EQ (std::memcmp (&got, &want, sizeof (got)), 0);
    }
}
} // namespace
