// A bank kept as its frames only: which frames are kept, and the bank rebuilt from them.
#include "workshops/BankFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Frames not listed keep what a new bank holds. Frame f gets f + 1 cycles, so two sounding frames
// that change places no longer compare equal.
std::shared_ptr<vorn::Bank> bankWith (int frameCount, std::initializer_list<int> soundingFrames)
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = frameCount;
    for (int f : soundingFrames)
        for (int i = 0; i < vorn::Bank::frameSize; ++i)
            bank->frames[(size_t) f][(size_t) i] = 0.5f * (float) std::sin (6.283185307179586 * (f + 1) * i / 1024.0);
    bank->rebuildMipLevels (false);
    return bank;
}

TEST (BankFrames, KeepsTheFramesInUseAndLaterSoundingOnesAndRebuildsTheSameBank)
{
    // kept is the larger of frameCount and the last sounding frame's index + 1: with two in use
    // and frame 5 sounding it is 6, and the silent frames between are kept too.
    struct Case { const char* name; std::shared_ptr<vorn::Bank> bank; size_t kept; };
    const Case cases[] = {
        { "four frames in use", bankWith (4, { 0, 1, 2, 3 }), 4 },
        { "one silent frame in use", bankWith (1, {}), 1 },
        { "two in use, frame 5 still sounding", bankWith (2, { 0, 1, 5 }), 6 },
        { "sixteen frames", bankWith (16, { 0, 7, 15 }), 16 },
        { "unused sounding last frame", bankWith (3, { 0, 15 }), 16 },
    };

    for (const auto& c : cases)
    {
        const auto frames = vorn::framesOfBank (*c.bank);
        EXPECT_EQ (frames.frames.size(), c.kept) << c.name;
        EXPECT_EQ (frames.frameCount, c.bank->frameCount) << c.name;

        const auto rebuilt = vorn::bankFromFrames (frames);
        EXPECT_EQ (rebuilt->frameCount, c.bank->frameCount) << c.name;
        // The whole frame array is compared, including slots that framesOfBank left out, whereas
        // mip levels are compared only for the first framesInUse() frames.
        EXPECT_EQ (rebuilt->frames, c.bank->frames) << c.name;
        for (int f = 0; f < c.bank->framesInUse(); ++f)
            EXPECT_EQ (rebuilt->mipLevels[(size_t) f], c.bank->mipLevels[(size_t) f]) << c.name << ", frame " << f;
    }
}

} // namespace
