/*
 * Drives AudioOutputState with made-up times, running flags and block counters, so that losing and
 * regaining the audio output can be checked without a device or a real clock. Each check is judged
 * against the earlier ones, so the calls depend on their order and a change is reported once, at
 * the check that finds it. The later tests cover what hangs on the lost state: when a reopen is
 * due, and what a restart of the watch asks for before the output counts as back.
 */
#include "plugin/AudioOutputState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Change = AudioOutputState::Change;

struct Check
{
    std::uint32_t ms;
    bool running;
    std::uint64_t blocks;
    Change expected;
};

TEST (AudioOutputStateTest, LostWhenNoDeviceRunsOrTheBlocksStandStillAndBackWhenTheyMoveAgain)
{
    struct Row
    {
        const char* what;
        std::vector<Check> checks;
    };
    // Standing still is timed from the last check that saw the counter move: blocks last moving at
    // 0 are tolerated at 1499 and lost at 1500, and after coming back at 500 the loss falls at
    // 2000. A long gap between checks is harmless if the counter moved meanwhile, as at 9000. In
    // the wrapping row, 0xffffff00 to 0x00000100 is 512 ms in unsigned arithmetic, not a step
    // backwards.
    const Row rows[] = {
        { "no device at the first check", { { 0, false, 0, Change::lost }, { 500, false, 0, Change::none } } },
        { "a running device whose blocks move",
          { { 0, true, 10, Change::none }, { 500, true, 30, Change::none }, { 1000, true, 50, Change::none }, { 9000, true, 51, Change::none } } },
        { "blocks standing still for the limit (a server that went away)",
          { { 0, true, 10, Change::none }, { 1000, true, 10, Change::none }, { 1499, true, 10, Change::none }, { 1500, true, 10, Change::lost } } },
        { "the device closed under the page", { { 0, true, 10, Change::none }, { 500, false, 10, Change::lost } } },
        { "back when a device runs and its blocks move",
          { { 0, false, 10, Change::lost }, { 500, true, 10, Change::none }, { 1000, true, 11, Change::back }, { 1500, true, 12, Change::none } } },
        { "blocks that move without a running device are not back",
          { { 0, false, 10, Change::lost }, { 500, false, 11, Change::none }, { 1000, false, 12, Change::none } } },
        { "lost again after coming back",
          { { 0, false, 0, Change::lost }, { 500, true, 5, Change::back }, { 2000, true, 5, Change::lost } } },
        { "a millisecond counter that wraps",
          { { 0xffffff00u, true, 1, Change::none }, { 0x00000100u, true, 2, Change::none }, { 0x00000100u + 1500, true, 2, Change::lost } } },
    };

    for (const auto& row : rows)
    {
        // A fresh state for each row keeps a loss in one row from changing what the next one
        // reports.
        AudioOutputState state;
        for (const auto& c : row.checks)
            EXPECT_EQ (state.check (c.ms, c.running, c.blocks), c.expected) << row.what << " at " << c.ms << " ms";
    }
}

TEST (AudioOutputStateTest, ReopensAreDueEveryPeriodWhileLostOnly)
{
    AudioOutputState state;
    EXPECT_FALSE (state.reopenDue (0)) << "not lost yet";
    state.check (0, true, 1);
    state.check (100, false, 1); // lost at 100
    EXPECT_FALSE (state.reopenDue (100 + AudioOutputState::reopenEveryMs - 1));
    EXPECT_TRUE (state.reopenDue (100 + AudioOutputState::reopenEveryMs));
    // A true answer uses up its period, so asking again 10 ms later must give false.
    EXPECT_FALSE (state.reopenDue (100 + AudioOutputState::reopenEveryMs + 10)) << "once per period";
    EXPECT_TRUE (state.reopenDue (100 + 2 * AudioOutputState::reopenEveryMs));

    // Both conditions for coming back are met here: the device runs and the counter has gone from
    // 1 to 2.
    state.check (5000, true, 2); // back
    EXPECT_FALSE (state.isLost());
    EXPECT_FALSE (state.reopenDue (60000));
}

TEST (AudioOutputStateTest, ARestartedWatchNeedsMovingBlocksBeforeItSaysBack)
{
    AudioOutputState state;
    EXPECT_EQ (state.check (0, false, 7), Change::lost);
    state.restart();
    EXPECT_EQ (state.check (500, true, 7), Change::none) << "the first check after a restart only takes the counter";
    EXPECT_EQ (state.check (1000, true, 8), Change::back);
}
} // namespace
