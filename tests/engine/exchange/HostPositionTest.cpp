/*
 * Checks how a host's position report is turned into the engine's tempo, song position and playing
 * flag. Missing, non-finite or non-positive tempos become 120, while other tempos are limited, as
 * 2000 to 999 and 0.5 to 1.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/exchange/HostPosition.h"

#include <limits>

namespace
{
TEST (HostPositionTest, ReadsTempoAndPositionWithFallbacks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // tempo given (or not), ppq given (or not), expected tempo, expected ppq valid
    const struct { bool hasTempo; double tempo; bool hasPpq; double ppq; double expectedTempo; bool expectedValid; } cases[] = {
        { true, 140.0, true, 3.5, 140.0, true },
        { false, 0.0, true, 3.5, 120.0, true },
        { true, 0.0, false, 0.0, 120.0, false },
        { true, -10.0, true, nan, 120.0, false },
        { true, nan, true, inf, 120.0, false },
        { true, 2000.0, true, -8.0, 999.0, true },
        { true, 0.5, true, 0.0, 1.0, true },
    };
    for (const auto& c : cases)
    {
        juce::AudioPlayHead::PositionInfo info;
        // A value the row marks as not given is left unset, so a missing tempo is tested apart
        // from a tempo of 0.
        if (c.hasTempo)
            info.setBpm (c.tempo);
        if (c.hasPpq)
            info.setPpqPosition (c.ppq);
        info.setIsPlaying (true);

        vorn::HostPosition position;
        // A marker no row uses as its position, so an overwritten value shows up below.
        position.ppqPosition = 42.0;
        vorn::readHostPosition (info, position);
        EXPECT_EQ (position.tempo, c.expectedTempo);
        EXPECT_EQ (position.ppqValid, c.expectedValid);
        EXPECT_EQ (position.ppqPosition, c.expectedValid ? c.ppq : 42.0); // an unusable position keeps the old one
        EXPECT_TRUE (position.playing);
    }

    // No report at all: 120 BPM, no position, stopped.
    vorn::HostPosition position { 90.0, 5.0, true, true };
    // Tempo and both flags start out different from the expected results, so each must really be
    // written.
    vorn::readHostPosition ({}, position);
    EXPECT_EQ (position.tempo, 120.0);
    EXPECT_FALSE (position.ppqValid);
    EXPECT_FALSE (position.playing);
    EXPECT_EQ (position.ppqPosition, 5.0);
}

} // namespace
