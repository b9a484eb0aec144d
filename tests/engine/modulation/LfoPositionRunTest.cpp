// Eight voices' LFO positions moved side by side over a run must match moving each one sub-sample
// at a time: positions, the positions read before each step and the finished cycles, bit for bit.
#include <gtest/gtest.h>

#include "engine/modulation/LfoPositionRun.h"

#include <cstring>
#include <limits>

namespace
{
struct PositionRunCase
{
    const char* name;
    vorn::LfoPlayback playback;
    double start;    // voice v starts at start + v * spread (wrapped into 0-1 by the caller's choice)
    double spread;
    double step;
    double firstStep; // voice 3's first step differs (a rate offset that changed)
    int subCount;
};

TEST (LfoPositionRunTest, MatchesStepByStepMoves)
{
    const PositionRunCase cases[] {
        { "slow free", vorn::LfoPlayback::freeRunning, 0.1, 0.1, 1.0e-6, 2.0e-6, 64 },
        { "wraps often", vorn::LfoPlayback::noteRetrigger, 0.0, 0.12, 0.37, 0.9, 64 },
        { "wraps from just below 1", vorn::LfoPlayback::noteRetrigger, 0.9999999999, 0.0, 1.0e-10, 0.5, 16 },
        { "one-shot reaching its end", vorn::LfoPlayback::oneShot, 0.8, 0.025, 0.01, 0.02, 64 },
        { "one-shot at its end", vorn::LfoPlayback::oneShot, 1.0, 0.0, 0.3, 0.3, 8 },
        { "short run", vorn::LfoPlayback::transport, 0.5, 0.06, 0.25, 0.5, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vorn::LfoSettings lfo;
        lfo.playback = (int) c.playback;
        double phases[vorn::lfoRunVoices];
        double firstSteps[vorn::lfoRunVoices];
        // Voice 1 does not sound, voice 5 ends within the run, the rest sound through.
        int ends[vorn::lfoRunVoices];
        for (int v = 0; v < vorn::lfoRunVoices; ++v)
        {
            phases[v] = c.start + v * c.spread;
            phases[v] = phases[v] > 1.0 || (phases[v] == 1.0 && lfo.playback != (int) vorn::LfoPlayback::oneShot)
                          ? phases[v] - 1.0 : phases[v];
            firstSteps[v] = v == 3 ? c.firstStep : c.step;
            ends[v] = v == 1 ? 0 : (v == 5 ? c.subCount / 2 + 1 : c.subCount);
        }

        double expected[vorn::lfoRunVoices];
        std::memcpy (expected, phases, sizeof (phases));
        vorn::LfoPositionRun want {};
        for (int i = 0; i < c.subCount; ++i)
            for (int v = 0; v < vorn::lfoRunVoices; ++v)
            {
                want.before[i][v] = expected[v];
                if (i < ends[v] && vorn::moveVoiceLfoPosition (lfo, i == 0 ? firstSteps[v] : c.step, expected[v]))
                    want.cycles[i] = (std::uint8_t) (want.cycles[i] | (1 << v));
            }

        vorn::LfoPositionRun got {};
        ASSERT_TRUE (vorn::moveLfoPositionsRun (lfo, c.step, firstSteps, ends, c.subCount, phases, got));
        EXPECT_EQ (std::memcmp (phases, expected, sizeof (phases)), 0);
        for (int i = 0; i < c.subCount; ++i)
        {
            EXPECT_EQ (std::memcmp (got.before[i], want.before[i], sizeof (got.before[i])), 0) << "sub-sample " << i;
            EXPECT_EQ (got.cycles[i], want.cycles[i]) << "sub-sample " << i;
        }
    }
}

// Positions or steps the side-by-side moves cannot take exactly are refused, leaving the positions.
TEST (LfoPositionRunTest, RefusesWhatItCannotMoveExactly)
{
    struct Case { const char* name; double phase; double step; double firstStep; int end; bool accepted; };
    const Case cases[] {
        { "negative position", -0.25, 0.1, 0.1, 4, false },
        { "position 1 outside one-shot", 1.0, 0.1, 0.1, 4, false },
        { "whole-cycle step", 0.5, 1.0, 1.0, 4, false },
        { "zero first step", 0.5, 0.1, 0.0, 4, false },
        { "NaN position", std::numeric_limits<double>::quiet_NaN(), 0.1, 0.1, 4, false },
        { "NaN position of a silent voice", std::numeric_limits<double>::quiet_NaN(), 0.1, 0.1, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vorn::LfoSettings lfo;
        lfo.playback = (int) vorn::LfoPlayback::noteRetrigger;
        double phases[vorn::lfoRunVoices] { 0.5, 0.5, c.phase, 0.5, 0.5, 0.5, 0.5, 0.5 };
        double firstSteps[vorn::lfoRunVoices] { 0.1, 0.1, c.firstStep, 0.1, 0.1, 0.1, 0.1, 0.1 };
        int ends[vorn::lfoRunVoices] { 4, 4, c.end, 4, 4, 4, 4, 4 };
        vorn::LfoPositionRun run {};
        EXPECT_EQ (vorn::moveLfoPositionsRun (lfo, c.step, firstSteps, ends, 4, phases, run), c.accepted);
        if (! c.accepted)
            EXPECT_EQ (phases[0], 0.5);
    }
}
} // namespace
