// The three LFOs' positions of eight voices moved together over a run must match moving each one
// sub-sample at a time: positions, the positions read before each step and the finished cycles, bit
// for bit, in lanes and where positions or steps leave the lanes' range.
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/modulation/LfoPositionRun.h"

#include <cstring>
#include <limits>

namespace
{
struct PositionRunCase
{
    const char* name;
    vorn::LfoPlayback playback; // of LFO 2 and 3 (LFO 1 runs free)
    double start;               // voice v starts at start + v * spread, less 1 from 1 on
    double spread;
    double step;
    double firstStep;           // voice 3's first step (a rate offset that changed)
    int subCount;
    double oddPhase;            // voice 6's position (outside 0-1 moves one step after another)
};

TEST (LfoPositionRunTest, MatchesStepByStepMoves)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const PositionRunCase cases[] {
        { "slow", vorn::LfoPlayback::freeRunning, 0.1, 0.1, 1.0e-6, 2.0e-6, 64, 0.25 },
        { "wraps often", vorn::LfoPlayback::noteRetrigger, 0.0, 0.12, 0.37, 0.9, 64, 0.5 },
        { "wraps from just below 1", vorn::LfoPlayback::noteRetrigger, 0.9999999999, 0.0, 1.0e-10, 0.5, 16, 0.999 },
        { "one-shot reaching its end", vorn::LfoPlayback::oneShot, 0.8, 0.025, 0.01, 0.02, 64, 0.95 },
        { "short run", vorn::LfoPlayback::transport, 0.5, 0.06, 0.25, 0.5, 4, 0.0 },
        { "a position above 1", vorn::LfoPlayback::noteRetrigger, 0.3, 0.05, 0.01, 0.01, 32, 1.75 },
        { "a negative position", vorn::LfoPlayback::noteRetrigger, 0.3, 0.05, 0.01, 0.01, 32, -0.25 },
        { "a NaN position", vorn::LfoPlayback::noteRetrigger, 0.3, 0.05, 0.01, 0.01, 8, nan },
        { "a whole-cycle step", vorn::LfoPlayback::noteRetrigger, 0.3, 0.05, 1.0, 0.01, 8, 0.5 },
        { "a zero first step", vorn::LfoPlayback::noteRetrigger, 0.3, 0.05, 0.01, 0.0, 8, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        vorn::LfoSettings lfos[3];
        vorn::LfoPositionRun runs[3];
        for (int k = 0; k < 3; ++k)
        {
            lfos[k].playback = (int) (k == 0 ? vorn::LfoPlayback::freeRunning : c.playback);
            runs[k].lfo = &lfos[k];
            runs[k].recordsFrom = k == 1 ? c.subCount / 2 : 0;
            runs[k].step = c.step * (k + 1) < 1.0 ? c.step * (k + 1) : c.step;
            for (int v = 0; v < vorn::lfoRunVoices; ++v)
            {
                double phase = c.start + v * c.spread + 0.01 * k;
                phase = phase >= 1.0 ? phase - 1.0 : phase;
                runs[k].phases[v] = v == 6 ? c.oddPhase : phase;
                runs[k].firstSteps[v] = v == 3 ? c.firstStep : runs[k].step;
            }
        }
        // Voice 1 does not sound, voice 5 ends within the run, the rest sound through.
        int ends[vorn::lfoRunVoices];
        for (int v = 0; v < vorn::lfoRunVoices; ++v)
            ends[v] = v == 1 ? 0 : (v == 5 ? c.subCount / 2 + 1 : c.subCount);

        vorn::LfoPositionRun want[3] { runs[0], runs[1], runs[2] };
        for (auto& w : want)
            for (int i = 0; i < c.subCount; ++i)
            {
                w.cycles[i] = 0;
                for (int v = 0; v < vorn::lfoRunVoices; ++v)
                {
                    w.before[i][v] = w.phases[v];
                    if (i < ends[v] && vorn::moveVoiceLfoPosition (*w.lfo, i == 0 ? w.firstSteps[v] : w.step, w.phases[v]))
                        w.cycles[i] = (std::uint8_t) (w.cycles[i] | (1 << v));
                }
            }

        for (const auto level : vorn::offeredInstructionLevels())
        {
            SCOPED_TRACE (vorn::instructionLevelName (level));
            const vorn::InstructionLevelSetting setting (level);
            vorn::LfoPositionRun got[3] { runs[0], runs[1], runs[2] };
            vorn::moveLfoPositionsRun (got, ends, c.subCount);
            for (int k = 0; k < 3; ++k)
            {
                SCOPED_TRACE (k);
                EXPECT_EQ (std::memcmp (got[k].phases, want[k].phases, sizeof (want[k].phases)), 0);
                for (int i = 0; i < c.subCount; ++i)
                {
                    for (int v = 0; v < vorn::lfoRunVoices; ++v)
                        if (i < ends[v] && i >= got[k].recordsFrom)
                            EXPECT_EQ (std::memcmp (&got[k].before[i][v], &want[k].before[i][v], sizeof (double)), 0) << i << ", voice " << v;
                    if (k == 2)
                        EXPECT_EQ (got[k].cycles[i], want[k].cycles[i]) << "sub-sample " << i;
                }
            }
        }
    }
}
} // namespace
