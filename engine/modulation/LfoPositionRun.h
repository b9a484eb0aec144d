#pragma once

#include "engine/modulation/Lfo.h"

#include <cstdint>

namespace vorn
{

/** The most sub-samples and voices moveLfoPositionsRun takes. */
constexpr int lfoRunSubSamples = 64;
constexpr int lfoRunVoices = 8;

/** Where moveLfoPositionsRun leaves each voice's course through the run. */
struct LfoPositionRun
{
    double before[lfoRunSubSamples][lfoRunVoices]; // the position at sub-sample i, before its step
    std::uint8_t cycles[lfoRunSubSamples];         // bit v: voice v finished a cycle in sub-sample i
};

/** subCount sub-samples of moveVoiceLfoPosition for eight voices side by side, bit for bit: voice v
    moves until ends[v] (0: not at all), by firstSteps[v] in sub-sample 0 and by step after it.
    Records each position before its step and the finished cycles in run, and leaves the last
    positions in phases. Returns false without changing anything where a position is outside 0-1
    or a step outside (0, 1) (the caller then moves them one by one). */
bool moveLfoPositionsRun (const LfoSettings& lfo, double step, const double (&firstSteps)[lfoRunVoices],
                          const int (&ends)[lfoRunVoices], int subCount, double (&phases)[lfoRunVoices],
                          LfoPositionRun& run) noexcept;

} // namespace vorn
