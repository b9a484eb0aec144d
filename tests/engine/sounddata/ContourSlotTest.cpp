/*
 * Pins down a slot that carries a Breakpoints value from a writer to the audio side as plain
 * floats, guarded by a sequence counter. A write steps the counter once before and once after
 * storing the words, so an odd value means a write is under way. In that state, or when nothing
 * was ever written, tryRead returns false and leaves the caller's copy alone.
 */
#include "engine/sounddata/ContourSlot.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using vorn::Breakpoints;
using vorn::ContourSlot;

// Spreads x evenly: sample (5, y) gives 0, 0.25, 0.5, 0.75 and 1, with curves alternating 2 and
// -0.5.
Breakpoints sample (int count, float y)
{
    Breakpoints b;
    b.enabled = true;
    b.count = count;
    for (int i = 0; i < count; ++i)
        b.points[(size_t) i] = { i == count - 1 ? 1.0f : (float) i / (float) (count - 1), y, i % 2 == 0 ? 2.0f : -0.5f };
    return b;
}

TEST (ContourSlotTest, WriteThenReadGivesTheContourExactly)
{
    ContourSlot slot;
    for (const auto& contour : { sample (65, -1.0f), sample (2, 0.5f), Breakpoints(), sample (17, 0.125f) })
    {
        slot.write (contour);
        EXPECT_EQ (slot.read(), contour);

        Breakpoints audioCopy;
        ASSERT_TRUE (slot.tryRead (audioCopy));
        EXPECT_EQ (audioCopy, contour);
    }
    EXPECT_EQ (slot.getSequence(), 8u) << "two steps per write";
}

TEST (ContourSlotTest, WordsHoldEnabledCountAndAllPoints)
{
    ContourSlot slot;
    slot.write (sample (3, 0.25f));
    EXPECT_EQ (slot.words[0].load(), 1.0f);
    EXPECT_EQ (slot.words[1].load(), 3.0f);
    EXPECT_EQ (slot.words[2 + 3 * 2].load(), 1.0f) << "x of point 2";
    EXPECT_EQ (slot.words[3 + 3 * 2].load(), 0.25f) << "y of point 2";
    EXPECT_EQ (slot.words[4 + 3 * 3].load(), 0.0f) << "unused points are written too";
    // Two leading words plus three for each of the 65 points: 2 + 65 * 3 = 197.
    EXPECT_EQ ((int) slot.words.size(), 197);
}

TEST (ContourSlotTest, NaNEnabledWordCountsAsEnabled)
{
    ContourSlot slot;
    Breakpoints disabled;
    slot.write (disabled);
    // NaN differs from zero but fails every ordered comparison, so this tells a "not zero" test
    // from a "greater than" one.
    slot.words[0].store (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (slot.read().enabled);
}

TEST (ContourSlotTest, NeverWrittenSlotReadsAsTheDefaultAndIsNotTakenByTheAudioSide)
{
    ContourSlot slot;
    EXPECT_EQ (slot.read(), Breakpoints());

    auto previous = sample (5, 0.75f);
    EXPECT_FALSE (slot.tryRead (previous));
    EXPECT_EQ (previous, sample (5, 0.75f));
}

TEST (ContourSlotTest, AudioSideKeepsItsCopyWhileAWriteIsInProgress)
{
    ContourSlot slot;
    slot.write (sample (4, 0.5f));

    auto layerCopy = sample (4, 0.5f);
    slot.sequence.fetch_add (1); // a writer is between its two counter steps
    // Word 3 is 2 + 3 * 0 + 1, the y of point 0.
    slot.words[3].store (-0.5f);
    EXPECT_FALSE (slot.tryRead (layerCopy));
    EXPECT_EQ (layerCopy, sample (4, 0.5f));

    slot.sequence.fetch_add (1);
    ASSERT_TRUE (slot.tryRead (layerCopy));
    EXPECT_EQ (layerCopy.points[0].y, -0.5f);
}

} // namespace
