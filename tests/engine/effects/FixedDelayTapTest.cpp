// A fixed delay tap against the line's own read: the same samples, the fraction within one rounding.
#include "engine/effects/FixedDelayTap.h"

#include <gtest/gtest.h>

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
} // namespace
