// Bank edits of the wave views, without a window: the stroke commit, frame insert, duplicate and
// delete, and morph frames inserted between two neighbours.
#include "workshops/FrameEdits.h"
#include "workshops/MorphFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// A bank whose frame f holds a sine of harmonic f + 1 at amplitude 0.5 + f / 40 (mip levels built).
std::shared_ptr<vorn::Bank> numberedBank (int frames)
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = frames;
    // Slots past frameCount are filled as well, so the stroke test also notices a change to an
    // unused frame. The largest amplitude, 0.5 + 15 / 40 = 0.875, stays below 1.
    for (int f = 0; f < vorn::Bank::maxFrames; ++f)
        for (int i = 0; i < vorn::Bank::frameSize; ++i)
            bank->frames[(size_t) f][(size_t) i] =
                (0.5f + (float) f / 40.0f) * (float) std::sin (6.283185307179586 * (f + 1) * i / 1024.0);
    bank->rebuildMipLevels (false);
    return bank;
}

TEST (FrameEdits, StrokeCommitReplacesOneCleanedFrameAndKeepsEveryOtherFrameBitIdentical)
{
    const auto captured = numberedBank (5);
    vorn::Bank::Frame drawn {};
    drawn.fill (0.25f);        // all DC: cleaning removes it ...
    drawn[100] = 3.0f;         // ... and a peak above 1 is scaled back to 1
    drawn[200] = std::nanf (""); // a sample that is not finite becomes 0

    const auto result = vorn::withCleanedFrame (*captured, 2, drawn.data());
    ASSERT_NE (result, nullptr);
    ASSERT_NE (result.get(), captured.get());

    // The expected frame goes through the bank's own cleaning, rebuildMipLevels (true), in a bank
    // of one frame. Equality also shows that the NaN is gone, since a NaN is unequal even to
    // itself.
    auto expected = std::make_shared<vorn::Bank>();
    expected->frameCount = 1;
    expected->frames[0] = drawn;
    expected->rebuildMipLevels (true);
    EXPECT_EQ (result->frames[2], expected->frames[0]);
    EXPECT_EQ (result->mipLevels[2], expected->mipLevels[0]);
    // Sample 100 is still the highest once the mean of about 0.25 is taken off, so it is the one
    // that ends at 1.
    EXPECT_FLOAT_EQ (result->frames[2][100], 1.0f);

    EXPECT_EQ (result->frameCount, 5);
    for (int f = 0; f < vorn::Bank::maxFrames; ++f)
        if (f != 2)
        {
            EXPECT_EQ (result->frames[(size_t) f], captured->frames[(size_t) f]) << f;
            EXPECT_EQ (result->mipLevels[(size_t) f], captured->mipLevels[(size_t) f]) << f;
        }

    // Valid indices are 0 to 4 here. Frame 5 does have samples, but it lies past frameCount, so
    // the edit returns null.
    EXPECT_EQ (vorn::withCleanedFrame (*captured, 5, drawn.data()), nullptr);
    EXPECT_EQ (vorn::withCleanedFrame (*captured, -1, drawn.data()), nullptr);
}

TEST (FrameEdits, InsertDuplicateAndDeleteMoveTheRightFrames)
{
    const auto original = numberedBank (5);
    const auto& o = original->frames;

    // Insert after frame 1: frames 2-4 move up to 3-5.
    for (const bool duplicate : { false, true })
    {
        // The new frame gets index 2, and both kinds shift the later frames alike; only the
        // content of frame 2 differs.
        const auto r = vorn::withFrameInserted (*original, 1, duplicate);
        ASSERT_NE (r, nullptr);
        EXPECT_EQ (r->frameCount, 6);
        EXPECT_EQ (r->frames[0], o[0]);
        EXPECT_EQ (r->frames[1], o[1]);
        for (int f = 2; f < 5; ++f)
            EXPECT_EQ (r->frames[(size_t) f + 1], o[(size_t) f]) << f;
        // A frame that is not a duplicate holds one sine cycle at amplitude 1: sample 256 is a
        // quarter of the way through, so its value is 1.
        if (duplicate)
            EXPECT_EQ (r->frames[2], o[1]);
        else
            for (int i : { 0, 256, 700 })
                EXPECT_NEAR (r->frames[2][(size_t) i], std::sin (6.283185307179586 * i / 1024.0), 1.0e-6) << i;
    }

    // Delete frame 1: frames 2-4 move down, the freed slot 4 is zero.
    const auto d = vorn::withFrameDeleted (*original, 1);
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->frameCount, 4);
    EXPECT_EQ (d->frames[0], o[0]);
    for (int f = 2; f < 5; ++f)
        EXPECT_EQ (d->frames[(size_t) f - 1], o[(size_t) f]) << f;
    for (float x : d->frames[4])
        ASSERT_EQ (x, 0.0f);

    // Limits.
    struct Case { const char* name; std::shared_ptr<vorn::Bank> result; };
    // A refusal is a null pointer: for a result above 16 frames, for an index at or past
    // frameCount, and for a deletion that would leave no frame.
    const Case refused[] = {
        { "insert into 16 frames", vorn::withFrameInserted (*numberedBank (16), 3, false) },
        { "duplicate into 16 frames", vorn::withFrameInserted (*numberedBank (16), 15, true) },
        { "insert after a frame that is not there", vorn::withFrameInserted (*numberedBank (4), 4, false) },
        { "delete the only frame", vorn::withFrameDeleted (*numberedBank (1), 0) },
        { "delete a frame that is not there", vorn::withFrameDeleted (*numberedBank (3), 3) },
    };
    for (const auto& c : refused)
        EXPECT_EQ (c.result, nullptr) << c.name;
    // A bank of 15 frames still has room for one more, and the last frame is a valid place to
    // insert after.
    EXPECT_NE (vorn::withFrameInserted (*numberedBank (15), 14, true), nullptr);
}

TEST (FrameEdits, MorphFramesGoBetweenTheSelectedFrameAndItsNeighbour)
{
    // Frame 2 of 4 selected, 3 blends: 7 frames; 3-5 generated at 0.25, 0.5, 0.75; old frame 3 is 6.
    const auto original = numberedBank (4);
    const auto& o = original->frames;
    const auto r = vorn::withMorphFramesInserted (*original, 2, 3, vorn::morphSpectralBlend, true);
    ASSERT_NE (r, nullptr);
    EXPECT_EQ (r->frameCount, 7);
    for (int f = 0; f <= 2; ++f)
        EXPECT_EQ (r->frames[(size_t) f], o[(size_t) f]) << f;
    EXPECT_EQ (r->frames[6], o[3]);
    // Blend i of n sits at (i + 1) / (n + 1), which leaves out 0 and 1, so neither neighbour is
    // repeated.
    const float ts[] = { 0.25f, 0.5f, 0.75f };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (r->frames[(size_t) (3 + i)], vorn::generateMorphFrame (o[2].data(), o[3].data(), ts[i], 1, true)) << i;

    struct Case { const char* name; int frames, selected, count, style; bool accepted; };
    // Frames plus blends may be at most 16, the selected frame needs another one after it, and the
    // count has to be at least 1. Styles 0, 1 and 3 are accepted here, -1 and 4 refused.
    const Case cases[] = {
        { "3 frames, frame 0, 14 blends: 17 > 16", 3, 0, 14, 1, false },
        { "3 frames, frame 0, 13 blends: 16", 3, 0, 13, 1, true },
        { "last frame selected", 4, 3, 1, 1, false },
        { "count 0", 4, 0, 0, 1, false },
        { "style 4", 4, 0, 1, 4, false },
        { "style -1", 4, 0, 1, -1, false },
        { "linear blend", 4, 0, 1, 0, true },
        { "spectral switch", 4, 0, 1, 3, true },
    };
    for (const auto& c : cases)
    {
        const auto bank = numberedBank (c.frames);
        const auto result = vorn::withMorphFramesInserted (*bank, c.selected, c.count, c.style, false);
        EXPECT_EQ (result != nullptr, c.accepted) << c.name;
        if (result != nullptr)
            EXPECT_EQ (result->frameCount, c.frames + c.count) << c.name;
    }
}

} // namespace
