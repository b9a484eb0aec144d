// Skipping a noise stream's draws must leave the seed that drawing them leaves.
#include <gtest/gtest.h>

#include "engine/layer/NoiseSeedJump.h"
#include "engine/voice/VoiceOscillators.h"

namespace
{
TEST (NoiseSeedJumpTest, SkippingDrawsLeavesTheSeedDrawingLeaves)
{
    const std::uint32_t seeds[] { 1u, 1234567u, 0x80000000u, 0xffffffffu, 0x6d2b79f5u };
    const int counts[] { 0, 1, 2, 3, 31, 64, 255, 512, 513, 2047, 2048, 5000 };
    for (const auto seed : seeds)
        for (const int count : counts)
        {
            std::uint32_t drawn = seed;
            for (int i = 0; i < count; ++i)
                vorn::drawNoise (drawn);
            EXPECT_EQ (vorn::skipNoiseDraws (seed, count), drawn) << "seed " << seed << ", " << count << " draws";
        }
}
} // namespace
