#pragma once

#include "engine/dsp/lanes/KernelsByLevel.h"

namespace vorn
{

/** What a run's phase modulation adds to its phases, at one instruction level
    (PhaseModulationKernels.inc, compiled per level): each lane the scalar expression's operations in
    its order, so every level gives the scalar forms' bits.
    - allZero: whether every one of n values is a zero (of either sign).
    - addPhaseOffsets: phases[i] += (double) offsets[i].
    - addPhaseModulation: phases[i] = phases[i] + (double) (x[i] x amount[i]) + (double) offsets[i],
      amount[i] being amounts[i] where amounts is given, else amount. */
struct PhaseModulationKernels
{
    bool (*allZero) (const float* x, int n) noexcept;
    void (*addPhaseOffsets) (double* phases, const float* offsets, int n) noexcept;
    void (*addPhaseModulation) (double* phases, const float* x, const float* amounts, float amount, const float* offsets, int n) noexcept;
};

/** The phase modulation kernels of every level; .taken() those of the level taken. */
const KernelsByLevel<PhaseModulationKernels>& phaseModulationKernels() noexcept;

/** The scalar forms the kernels stand for (every level's where no lanes are built). */
extern const PhaseModulationKernels scalarPhaseModulation;

} // namespace vorn
