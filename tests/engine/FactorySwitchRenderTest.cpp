// Guards the exact output of a preset switch while a chord holds: the factory entry before plays an
// eight-note chord, then the entry is loaded between two blocks with the notes still down, and every
// parameter glides to the new values over the next blocks. The seven-layer unison entries glide all
// their layers side by side, the later layers taking layer 0's modulation at each sample. A hash of
// every output bit of the blocks after the load is compared with the value recorded for each
// instruction level's rounding.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "tests/engine/FactorySwitchScene.h"
#include "tests/engine/OutputHash.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
// The blocks after switching to entry from the entry before it, with the chord held.
std::uint64_t switchOutputHash (int entry, bool& finite)
{
    constexpr int blocksBefore = 20, blocksAfter = 12; // the glide takes about six blocks
    juce::AudioBuffer<float> buffer (2, factoryswitch::blockSize);
    const auto processor = factoryswitch::switchWithChordHeld (entry, blocksBefore, buffer);
    juce::MidiBuffer empty;
    renderhash::OutputHash hash;
    finite = true;
    for (int b = 0; b < blocksAfter; ++b)
    {
        processor->processBlock (buffer, empty);
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < factoryswitch::blockSize; ++j)
            {
                const float x = buffer.getSample (c, j);
                hash.add (x);
                finite = finite && std::isfinite (x);
            }
    }
    return hash.value;
}

TEST (FactorySwitchRenderTest, SwitchWithAChordHeldRendersTheRecordedOutputBits)
{
    struct Case
    {
        int entry;
        std::uint64_t fused, avx2, baseline; // avx2Fma and avx512 round alike
    };
    const Case cases[] {
        { 351, 0x35ae1696bb2c7ed1ull, 0x3cd6484a481a5f7dull, 0x24556d19022bac05ull },
        { 355, 0xe9ae813d7c11d5bcull, 0xf5954cb4f331d27bull, 0xe155acb4c683e485ull },
        { 356, 0xa601ba5b5ba03c1cull, 0xef8a4f9ca0084612ull, 0x2f84ce4b36e1987full },
        { 358, 0xd5405ac4a5fe9c53ull, 0xafb8cff22fc8a3ebull, 0x498ed8c469b5252full },
    };
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::InstructionLevelSetting setting (level);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.entry);
            bool finite = false;
            const std::uint64_t hash = switchOutputHash (c.entry, finite);
            EXPECT_TRUE (finite);
            const std::uint64_t recorded = level >= vorn::InstructionLevel::avx2Fma ? c.fused
                                           : level == vorn::InstructionLevel::avx2   ? c.avx2
                                                                                     : c.baseline;
            EXPECT_EQ (hash, recorded) << "output hash 0x" << std::hex << hash;
        }
    }
}

} // namespace
