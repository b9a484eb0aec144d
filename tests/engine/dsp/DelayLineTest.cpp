/*
 * Writes known samples to a delay line and reads them back at fractional delays, where a delay of
 * 1 is the latest sample. The tests call prepare before write and read, except the last one, which
 * checks that an unprepared line stays empty and silent. They also look at buffer and filled
 * directly, to tell stored samples from readable history.
 */
#include <gtest/gtest.h>

#include "engine/dsp/DelayLine.h"

#include <cmath>
#include <limits>

namespace
{
using vorn::DelayLine;

TEST (DelayLineTest, StoredValuesAreFiniteAndWithin32)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct { float in, stored; } cases[] = {
        { 0.25f, 0.25f }, { -31.5f, -31.5f }, { 32.0f, 32.0f }, { 33.0f, 32.0f }, { -1.0e30f, -32.0f },
        { inf, 0.0f }, { -inf, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    DelayLine line;
    line.prepare (8);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        line.write (c.in);
        EXPECT_EQ (line.read (1.0), c.stored);
    }
}

TEST (DelayLineTest, ReadsBackWithInterpolationWithinTheWrittenHistory)
{
    DelayLine line;
    line.prepare (16);
    // The buffer is four samples longer than the requested delay: 16 + 4 = 20.
    ASSERT_EQ (line.buffer.size(), 20u);
    for (int i = 1; i <= 5; ++i)
        line.write ((float) i); // 1 2 3 4 5, latest 5

    EXPECT_EQ (line.read (1.0), 5.0f);
    EXPECT_EQ (line.read (5.0), 1.0f);
    // Delay 2 holds 4 and delay 3 holds 3, so 2.25 gives 0.75 * 4 + 0.25 * 3 = 3.75.
    EXPECT_FLOAT_EQ (line.read (2.25), 3.75f);
    EXPECT_EQ (line.read (0.2), 5.0f); // below 1 reads the latest sample
    EXPECT_EQ (line.read (std::numeric_limits<double>::quiet_NaN()), 5.0f);
    EXPECT_EQ (line.read (5.5), 0.0f); // reaches past the history: silence, not stale buffer contents
    EXPECT_EQ (line.read (6.0), 0.0f);
}

TEST (DelayLineTest, WrapsAroundAndClampsToTheLongestDelay)
{
    DelayLine line;
    line.prepare (6); // 10 samples, longest delay 7
    for (int i = 1; i <= 23; ++i)
        line.write ((float) i);
    // The count stops at the buffer's size, although 23 samples were written.
    EXPECT_EQ (line.filled, 10u);
    EXPECT_EQ (line.read (1.0), 23.0f);
    EXPECT_EQ (line.read (7.0), 17.0f);
    EXPECT_EQ (line.read (100.0), 17.0f);
    EXPECT_FLOAT_EQ (line.read (3.5), 20.5f);
}

TEST (DelayLineTest, ClearForgetsHistoryWithoutTouchingSamples)
{
    DelayLine line;
    line.prepare (8);
    // Twelve writes fill all 8 + 4 slots, so buffer[3] must hold 1.
    for (int i = 0; i < 12; ++i)
        line.write (1.0f);
    line.clear();
    EXPECT_EQ (line.read (1.0), 0.0f);
    EXPECT_EQ (line.buffer[3], 1.0f);
    line.write (0.5f);
    EXPECT_EQ (line.read (1.0), 0.5f);
    // Only one sample was written since clear, so the old 1 behind it must not be heard.
    EXPECT_EQ (line.read (2.0), 0.0f);
}

TEST (DelayLineTest, UnpreparedLineIsSilentAndIgnoresWrites)
{
    DelayLine line;
    line.write (1.0f);
    EXPECT_EQ (line.read (1.0), 0.0f);
    EXPECT_TRUE (line.buffer.empty());
}
} // namespace
