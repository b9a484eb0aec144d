#pragma once

#include "engine/dsp/PhaseChainKernels.h"
#include "engine/dsp/PhaseWrap.h"

#include <cstdint>
#include <cstring>

namespace vorn
{

/** Independent phase chains stepped together, two per 128-bit register at the level taken: chain c
    (of 2 x Pairs) starts at state[c] and at each sub-sample i takes the step steps[i x stepStride + c]
    (a stride of 0 holds the steps). before[c][i] is its phase before that step; the phase after it is wrapPhase (phase + step),
    bit for bit the scalar chain's; bit c of ends[i] is set where phase + step is 1 or more (a cycle
    ends). state holds the phases after the last step. One chain's additions wait for each other; the
    chains' do not, so stepping them in one loop, in lanes, costs about what one chain costs. */
template <int Pairs>
inline void stepPhaseChains (double* state, const double* steps, int stepStride, int n, double* const* before,
                             std::uint8_t* ends) noexcept
{
    static_assert (Pairs == 1 || Pairs == 2);
    const PhaseChainKernels& kernels = phaseChainKernels().taken();
    (Pairs == 2 ? kernels.stepFourChains : kernels.stepTwoChains) (state, steps, stepStride, n, before, ends);
}

namespace phaseChainsDetail
{
// The whole numbers 0 to 64 as doubles: the run's step counts, loaded two at a time.
alignas (16) inline constexpr double stepCounts[66] {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
};
} // namespace phaseChainsDetail

/** The phase a held step gives after j steps from phase, worked out directly: x = phase + j step
    less its whole part (x is never negative here, so truncation is the floor). */
inline double heldPhaseAt (double phase, double step, int j) noexcept
{
    const double x = phase + (double) j * step;
    return x - (double) (std::int32_t) x;
}

/** before[j] = heldPhaseAt (phase, step, j) for j < n (at most 64), in the lanes of the level taken. */
inline void heldPhases (double phase, double step, int n, double* before) noexcept
{
    phaseChainKernels().taken().heldPhases (phase, step, n, before);
}

/** The cycle ends of a run as bits: bit i set where bit 0 of ends[i] is (n at most 64), in the lanes
    of the level taken. */
inline std::uint64_t cycleEndMask (const std::uint8_t* ends, int n) noexcept
{
    return phaseChainKernels().taken().cycleEndMask (ends, n);
}

/** One phase chain at a held step over a run, each phase worked out directly rather than step by
    step: before[j] = heldPhaseAt (phase, step, j) (the phase before sub-sample j's step, filled in
    by phasesInto: heldPhases or a wider form with the same values), bit j of endMask set where a
    cycle ends (x_(j+1) has a larger whole part than x_j); phase becomes heldPhaseAt (phase, step,
    n). before and endMask may be null (only the phase after the run is then worked out). Each phase
    rounds once (within 2^-46 of a cycle of the exact p + j step for n up to 64), so a run carries no
    chain of roundings. phase must be in [0, 1), step in [0, 0.5) (so that a cycle ends exactly where
    the phase falls back) and n at most 64. */
inline void heldPhaseRun (double& phase, double step, int n, double* before, std::uint64_t* endMask,
                          void (*phasesInto) (double, double, int, double*) noexcept = heldPhases) noexcept
{
    if (before != nullptr)
        phasesInto (phase, step, n, before);
    const double after = heldPhaseAt (phase, step, n);
    if (endMask != nullptr && before != nullptr && n > 0)
    {
        // With steps below half a cycle, a cycle ends exactly where the next phase is smaller.
        std::uint64_t mask = phaseChainKernels().taken().phaseFalls (before, n);
        mask |= (std::uint64_t) (after < before[n - 1] ? 1 : 0) << (n - 1);
        *endMask = mask;
    }
    phase = after;
}

} // namespace vorn
