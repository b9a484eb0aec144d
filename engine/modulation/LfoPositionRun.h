#pragma once

#include "engine/modulation/Lfo.h"

#include <cstdint>

namespace vorn
{

/** The most sub-samples and voices moveLfoPositionsRun takes. */
constexpr int lfoRunSubSamples = 64;
constexpr int lfoRunVoices = 8;

/** One LFO's voice positions through a run: what moveLfoPositionsRun reads and leaves. */
struct LfoPositionRun
{
    const LfoSettings* lfo = nullptr;
    double step = 0.0;                   // the step after the first sub-sample
    double firstSteps[lfoRunVoices] {};  // each voice's step in sub-sample 0
    double phases[lfoRunVoices] {};      // the positions before the run, then after it
    double before[lfoRunSubSamples][lfoRunVoices]; // the position at sub-sample i, before its step
    int recordsFrom = 0;                           // before is kept from this sub-sample on (and at the voices' ends)
    std::uint8_t cycles[lfoRunSubSamples];         // the third LFO's: bit v, voice v finished a cycle in sub-sample i
};

/** subCount sub-samples (up to lfoRunSubSamples) of moveVoiceLfoPosition for the three LFOs of
    eight voices, bit for bit: voice v moves until ends[v] (0: not at all), by its first step in
    sub-sample 0 and by the LFO's step after it. Records each position before its step (from
    recordsFrom on) and the third LFO's finished cycles (which clock a random source), and leaves the last positions. In
    lanes (the level's kernels: two, four or eight voices per register, the same bits) where every moving position lies in 0-1
    and every step in (0, 1), else one step after another (recording every position). */
void moveLfoPositionsRun (LfoPositionRun (&runs)[3], const int (&ends)[lfoRunVoices], int subCount) noexcept;

} // namespace vorn
