#pragma once

#include "engine/dsp/lanes/KernelsByLevel.h"

#include <cstdint>

namespace vorn
{

/** What a run adds to each phase of a held step it works out, rounded as phase + (double) (x[j] x
    amount) + (double) offsets[j] (amounts[j] where amounts is given, else amount; a null x or offsets
    adds nothing of its part). */
struct HeldPhaseAdditions
{
    const float* x = nullptr;
    const float* amounts = nullptr;
    float amount = 0.0f;
    const float* offsets = nullptr;
};

/** The phases of a held step worked out directly, at one instruction level (HeldPhaseKernels.inc,
    compiled per level): the same operations in each lane as heldPhaseAt, so the same values at every
    level as heldPhases (PhaseChains.h, whose kernels take a held step without additions). n runs from
    1 to 64, the phase from [0, 1) and the step from [0, 0.5) (as heldPhaseRun's).
    - heldPhasesAdded: heldPhases with additions added to each phase in the same pass.
    - heldPhasesAndEnds: heldPhases, returning heldPhaseRun's cycle ends (bit j set where step j ends a
      cycle) taken from the whole parts the lanes work out.
    - heldPhasesAndEndsAdded: heldPhasesAndEnds with additions added to each phase in the same pass
      (the cycle ends are those of the phases without them). */
struct HeldPhaseKernels
{
    void (*heldPhasesAdded) (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept;
    std::uint64_t (*heldPhasesAndEnds) (double phase, double step, int n, double* before) noexcept;
    std::uint64_t (*heldPhasesAndEndsAdded) (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept;
};

/** The held phase kernels of every level; .taken() those of the level taken. */
const KernelsByLevel<HeldPhaseKernels>& heldPhaseKernels() noexcept;

} // namespace vorn
