// A fixed delay tap against the line's own read: the same samples, the fraction within one rounding.
#include "engine/effects/FixedDelayTap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
TEST (FixedDelayTapTest, ReadsWhatTheLineReadsAtEveryWritePosition)
{
    vorn::DelayLine line;
    line.prepare (40);
    const double delays[] { 0.3, 1.0, 1.5, 2.0, 7.25, 13.999, 20.0, 36.5, 37.0, 50.0 }; // clamped below 1 and above 37
    bool readBeforeFilled = false;
    for (int step = 0; step < 150; ++step) // past the wrap of the 44-sample buffer, three times
    {
        for (double d : delays)
        {
            SCOPED_TRACE (testing::Message() << "step " << step << " delay " << d);
            const float exact = line.read (d);
            const float fixed = vorn::FixedDelayTap::of (line, d).read (line);
            EXPECT_NEAR (fixed, exact, 1.0e-6f);
            readBeforeFilled = readBeforeFilled || (exact == 0.0f && step > 0 && step < 37);
        }
        line.write (std::sin (0.37f * (float) step) + 0.001f * (float) step);
    }
    EXPECT_TRUE (readBeforeFilled);

    line.clear();
    EXPECT_EQ (vorn::FixedDelayTap::of (line, 3.0).read (line), 0.0f);
    vorn::DelayLine unprepared;
    EXPECT_EQ (vorn::FixedDelayTap::of (unprepared, 3.0).read (unprepared), 0.0f);
}
// Reads taken ahead for a run of writes give what a read before each write gives, bit for bit: while
// the line fills, across the buffer's wrap, and on a line never prepared.
TEST (FixedDelayTapTest, ReadsAheadWhatReadsBetweenWritesGive)
{
    const double delays[] { 2.0, 9.5, 13.999, 20.0, 36.5 }; // at least two samples back, so that one read can go ahead
    for (double d : delays)
    {
        vorn::DelayLine line;
        line.prepare (40);
        for (int step = 0; step < 200;)
        {
            SCOPED_TRACE (testing::Message() << "delay " << d << " step " << step);
            const auto tap = vorn::FixedDelayTap::of (line, d);
            const int n = std::min ((int) tap.back - 1, 1 + step % 11);
            float ahead[16] {};
            tap.readAhead (line, n, ahead, 1);
            for (int k = 0; k < n; ++k, ++step)
            {
                EXPECT_EQ (ahead[k], tap.read (line)) << "read " << k;
                line.write (std::sin (0.37f * (float) step) + 0.001f * (float) step);
            }
        }
    }
    vorn::DelayLine unprepared;
    float ahead[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    vorn::FixedDelayTap::of (unprepared, 3.0).readAhead (unprepared, 4, ahead, 1);
    for (float v : ahead)
        EXPECT_EQ (v, 0.0f);
}
} // namespace
