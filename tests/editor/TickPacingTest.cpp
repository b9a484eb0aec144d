#include "editor/TickPacing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using vorn::page::TickPacing;

// Ticks in one second of frames `frameMs` apart, after a first second to settle.
int ticksInASecond (double frameMs)
{
    TickPacing pacing (24.0);
    int ticks = 0;
    for (int f = 0; f * frameMs < 2000.0; ++f)
        if (pacing.frame (f * frameMs) && f * frameMs >= 1000.0)
            ++ticks;
    return ticks;
}

TEST (TickPacing, TicksAboutTwentyFourTimesASecondAtAnyDisplayRate)
{
    struct Row { double frameMs; int low, high; };
    const Row rows[] = {
        { 1000.0 / 144.0, 23, 25 },
        { 10.0, 23, 25 },          // the refresh a display without a rate gets
        { 1000.0 / 60.0, 23, 25 },
        { 1000.0 / 50.0, 23, 25 },
        { 1000.0 / 30.0, 23, 30 }, // at most one tick per frame
        { 1000.0 / 20.0, 20, 20 },
    };
    for (const auto& row : rows)
    {
        const int ticks = ticksInASecond (row.frameMs);
        EXPECT_GE (ticks, row.low) << row.frameMs;
        EXPECT_LE (ticks, row.high) << row.frameMs;
    }
}

TEST (TickPacing, TheFirstFrameTicksAndAStallIsNotCaughtUp)
{
    TickPacing pacing (24.0);
    EXPECT_TRUE (pacing.frame (5000.0));
    EXPECT_FALSE (pacing.frame (5010.0));
    EXPECT_TRUE (pacing.frame (9000.0)) << "the first frame after a stall";
    EXPECT_FALSE (pacing.frame (9010.0)) << "no burst of the ticks the stall missed";
    EXPECT_FALSE (pacing.frame (9030.0));
    EXPECT_TRUE (pacing.frame (9040.0));
}
} // namespace
