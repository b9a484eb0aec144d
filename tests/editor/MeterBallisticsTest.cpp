/*
 * Drives a two-channel peak meter with hand-made tick times, so decay can be checked against exact
 * seconds without waiting. A tick turns linear peaks into dB between -60 and 0, lets level and
 * hold marker fall by the time since the previous tick, and latches clip bits. The published form
 * first takes peaks and clip bits out of shared atomics. The at-rest tests tie wouldMove to what a
 * real tick does.
 */
#include "editor/MeterBallistics.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace
{

using vorn::MeterBallistics;

constexpr double tickMs = 1000.0 / 30.0;

TEST (MeterBallistics, PeakToDbTable)
{
    struct Row { float peak; float db; };
    // The values follow 20 * log10 (peak), so 0.5 gives -6.0206, held to -60..0. Negative and NaN
    // peaks must land on the floor too.
    const Row rows[] = {
        { 1.0f, 0.0f }, { 2.0f, 0.0f }, { std::numeric_limits<float>::infinity(), 0.0f },
        { 0.5f, -6.0206f }, { 0.1f, -20.0f }, { 0.001f, -60.0f }, { 1.0e-5f, -60.0f },
        { 0.0f, -60.0f }, { -0.5f, -60.0f }, { std::numeric_limits<float>::quiet_NaN(), -60.0f },
    };
    for (const auto& row : rows)
        EXPECT_NEAR (MeterBallistics::peakToDb (row.peak), row.db, 1.0e-3f) << row.peak;
}

TEST (MeterBallistics, FullScaleReadsZeroThenMinusInfAfterHoldAndFall)
{
    MeterBallistics meter (0.0);
    EXPECT_EQ (meter.readoutText(), "-inf");
    meter.tick (tickMs, { 1.0f, 0.25f }, 0);
    EXPECT_EQ (meter.readoutText(), "0.0");
    EXPECT_FLOAT_EQ (meter.getLevel (1), MeterBallistics::peakToDb (0.25f));

    // Silence: the level falls 30 dB/s, the marker holds 1 s, then falls 18 dB/s: -60 after 1 + 60/18 s.
    double t = tickMs;
    // Time carries over between calls, so the seconds count from the full-scale tick at tickMs,
    // not from the previous call. The small 1.0e-6 keeps rounding in the summed tick times from
    // dropping the last tick.
    auto runUntil = [&] (double seconds) {
        while (t + tickMs <= tickMs + seconds * 1000.0 + 1.0e-6)
            meter.tick (t += tickMs, { 0.0f, 0.0f }, 0);
    };
    runUntil (0.5);
    EXPECT_NEAR (meter.getLevel (0), -15.0f, 1.0e-3f);
    EXPECT_EQ (meter.readoutText(), "0.0");
    runUntil (2.0);
    EXPECT_EQ (meter.getLevel (0), -60.0f);
    runUntil (1.0 + 60.0 / 18.0 - 0.1);
    EXPECT_NE (meter.readoutText(), "-inf");
    // At 0.1 s before the floor the marker stands 18 * 0.1 = 1.8 dB above it. One tick is worth
    // 0.6 dB, which the tolerance covers.
    EXPECT_NEAR (meter.getHold (0), -58.2f, 0.7f);
    runUntil (1.0 + 60.0 / 18.0 + 0.05);
    EXPECT_EQ (meter.readoutText(), "-inf");
}

TEST (MeterBallistics, LongPauseDecaysAsTwoSecondsAndBackwardsClockAsNone)
{
    MeterBallistics meter (0.0);
    meter.tick (tickMs, { 1.0f, 1.0f }, 0);
    meter.tick (tickMs + 10'000.0, { 0.0f, 0.0f }, 0);
    EXPECT_EQ (meter.getLevel (0), -60.0f);
    EXPECT_NEAR (meter.getHold (0), -36.0f, 1.0e-4f); // 1 s of hold used up, 1 s of 18 dB/s fall

    MeterBallistics other (1000.0);
    other.tick (1000.0 + tickMs, { 0.1f, 0.1f }, 0);
    // The clock steps back from about 1033 ms to 500 ms. Elapsed time counts as zero, so even
    // silence leaves the level at -20 dB.
    other.tick (500.0, { 0.0f, 0.0f }, 0);
    EXPECT_NEAR (other.getLevel (0), -20.0f, 1.0e-4f);
}

TEST (MeterBallistics, LouderPeakRaisesAtOnceAndRestartsHold)
{
    MeterBallistics meter (0.0);
    meter.tick (tickMs, { 0.1f, 0.0f }, 0);
    meter.tick (2 * tickMs, { 1.0f, 0.0f }, 0);
    EXPECT_EQ (meter.getLevel (0), 0.0f);
    EXPECT_EQ (meter.getHold (0), 0.0f);
    EXPECT_EQ (meter.getHold (1), -60.0f);
}

TEST (MeterBallistics, ClipLatchesUntilResetAndResetClearsProcessorFlags)
{
    std::array<std::atomic<float>, 2> peaks;
    peaks[0] = 1.5f;
    peaks[1] = 0.5f;
    std::atomic<int> clipFlags { 1 };

    MeterBallistics meter (0.0);
    meter.tickFromPublished (tickMs, peaks, clipFlags);
    EXPECT_EQ (meter.getClipLatched(), 1);
    EXPECT_EQ (clipFlags.load(), 0);
    EXPECT_EQ (peaks[0].load(), 0.0f);
    EXPECT_EQ (peaks[1].load(), 0.0f);

    // The first tick emptied the atomics, so these 98 ticks see silence and no clip bits; the
    // latch has to survive on its own.
    for (int i = 2; i < 100; ++i)
        meter.tickFromPublished (i * tickMs, peaks, clipFlags);
    EXPECT_EQ (meter.getClipLatched(), 1);

    clipFlags = 2; // a clip published after the last tick is discarded by the reset too
    meter.reset (clipFlags);
    EXPECT_EQ (meter.getClipLatched(), 0);
    EXPECT_EQ (clipFlags.load(), 0);
    // The marker had fallen only to about -41 dB by now, so the reset is what puts it on the level
    // at -60.
    EXPECT_EQ (meter.getHold (0), meter.getLevel (0));
    meter.tickFromPublished (100 * tickMs, peaks, clipFlags);
    EXPECT_EQ (meter.getClipLatched(), 0);
}

TEST (MeterBallistics, RestsOnTheFloorAndKnowsWhatWouldMoveIt)
{
    MeterBallistics meter (0.0);
    EXPECT_TRUE (meter.isAtRest());

    struct Row { const char* name; std::array<float, 2> peaks; int clips; bool moves; };
    const Row rows[] = {
        { "silence", { 0.0f, 0.0f }, 0, false },
        { "below the floor", { 1.0e-4f, 5.0e-4f }, 0, false },
        { "NaN", { std::numeric_limits<float>::quiet_NaN(), 0.0f }, 0, false },
        { "left above the floor", { 0.01f, 0.0f }, 0, true },
        { "right above the floor", { 0.0f, 0.01f }, 0, true },
        { "a clip bit alone", { 0.0f, 0.0f }, 2, true },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (meter.wouldMove (row.peaks, row.clips), row.moves) << row.name;
        // What would not move the meter leaves it at rest when ticked.
        MeterBallistics ticked (0.0);
        ticked.tick (tickMs, row.peaks, row.clips);
        EXPECT_EQ (! ticked.isAtRest() || ticked.getClipLatched() != 0, row.moves) << row.name;
    }

    // Moving, then falling back: at rest once both the levels and the markers are on the floor.
    meter.tick (tickMs, { 0.5f, 0.0f }, 1);
    EXPECT_FALSE (meter.isAtRest());
    EXPECT_TRUE (meter.wouldMove ({ 0.0f, 0.0f }, 0)) << "a meter that is not at rest still moves";
    meter.tick (3000.0, { 0.0f, 0.0f }, 0);
    EXPECT_FALSE (meter.isAtRest()) << "the marker is still falling";
    // The marker needs this second pause: each counts as 2 s, so it goes from -6.02 to -24.02 (1 s
    // held, 1 s falling), then 36 dB further onto the floor.
    meter.tick (6000.0, { 0.0f, 0.0f }, 0);
    EXPECT_TRUE (meter.isAtRest()) << "a latched clip light does not move";
    EXPECT_FALSE (meter.wouldMove ({ 0.0f, 0.0f }, 1)) << "a clip bit already latched";
    EXPECT_TRUE (meter.wouldMove ({ 0.0f, 0.0f }, 2));
}

} // namespace
