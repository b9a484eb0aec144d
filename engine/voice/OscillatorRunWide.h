#pragma once

#include "engine/banks/WavetableReader.h"

#include <cstdint>

namespace vorn
{

/** The phase shaping of a run with its settings worked out: which steps run and their constants (the
    bend exponent in (0, 64], the asymmetry's knee and slopes, the sync multiple, the distortion). */
struct RunPhaseShape
{
    bool bend = false, asymmetry = false, sync = false, distortion = false;
    double exponent = 1.0, knee = 0.5, rise = 1.0, fall = 1.0, syncMultiple = 1.0, distortionAmount = 0.0;
};

/** Whether the processor has AVX2, so that the oscillator run's wide steps below may run (asked once,
    while the program loads). */
bool wideRunAvailable() noexcept;

/** The wrap and phase shaping of n phases (n a multiple of 4) four per AVX2 instruction, each lane
    exactly as the SSE2 and scalar forms compute it; scalarLanes[i] is set to 1 where phase i left the
    vector forms' ranges and the scalar code must shape it instead (0 elsewhere). Only where
    wideRunAvailable(). */
void shapePhasesWide (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept;

/** The planned table read of eight shaped phases (readPlannedWavetable's arithmetic, lane by lane,
    bit for bit) with AVX2 gathers: plan's frames and weights, the frame pair left out unless
    withFrame and the upper level unless withLevel (as the fast path does at a zero weight); rewrap
    wraps the phases first (needed where they may lie outside [0, 1]). Only where
    wideRunAvailable(). */
void readEightWide (const WavetableReadPlan& plan, const double* shaped, bool rewrap, bool withFrame, bool withLevel,
                    float* out) noexcept;

} // namespace vorn
