/*
 * Checks that the instruction level in force follows scoped settings: constructing one lowers the
 * level, and leaving its scope restores the previous one. The second test checks that the list of
 * offered levels agrees with the processor's own level.
 */
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"

#include <algorithm>

namespace
{
using vorn::InstructionLevel;

// A setting lowers the level taken to at most what the processor offers, settings nest, and each puts
// back the level before it.
TEST (InstructionLevelTest, SettingsLowerNestAndRestore)
{
    const InstructionLevel start = vorn::instructionLevel();
    // Holds only if no other setting is alive when the test starts.
    EXPECT_EQ (start, vorn::processorInstructionLevel);
    {
        // Asking for the avx512 level cannot raise the level above the processor's.
        const vorn::InstructionLevelSetting highest (InstructionLevel::avx512);
        EXPECT_EQ (vorn::instructionLevel(), vorn::processorInstructionLevel);
        {
            const vorn::InstructionLevelSetting baseline (InstructionLevel::baseline);
            EXPECT_EQ (vorn::instructionLevel(), InstructionLevel::baseline);
            EXPECT_FALSE (vorn::takesAtLeast (InstructionLevel::avx2));
            EXPECT_FALSE (vorn::takesFusedMultiplyAdds());
        }
        EXPECT_EQ (vorn::instructionLevel(), vorn::processorInstructionLevel);
        const vorn::InstructionLevelSetting avx2 (InstructionLevel::avx2);
        // The minimum keeps this true on processors below avx2.
        EXPECT_EQ (vorn::instructionLevel(), std::min (InstructionLevel::avx2, vorn::processorInstructionLevel));
        // Even at avx2 fused multiply-adds stay off.
        EXPECT_FALSE (vorn::takesFusedMultiplyAdds());
    }
    EXPECT_EQ (vorn::instructionLevel(), start);
}

TEST (InstructionLevelTest, OfferedLevelsRunFromBaselineToTheProcessors)
{
    const auto offered = vorn::offeredInstructionLevels();
    // Level values count up from 0 without gaps, so a processor level of value 2 means three
    // offered levels.
    ASSERT_EQ (offered.count, (int) vorn::processorInstructionLevel + 1);
    EXPECT_EQ (*offered.begin(), InstructionLevel::baseline);
    EXPECT_EQ (offered.levels[offered.count - 1], vorn::processorInstructionLevel);
    for (const auto level : offered)
        EXPECT_STRNE (vorn::instructionLevelName (level), "?");
}
} // namespace
