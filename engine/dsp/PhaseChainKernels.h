#pragma once

#include "engine/dsp/lanes/KernelsByLevel.h"

#include <cstdint>

namespace vorn
{

/** The phase chains' lane passes at one instruction level (PhaseChainKernels.inc, compiled per level),
    each lane the scalar form's operations, so every level gives the same results (PhaseChains.h says
    what each computes):
    - heldPhases: before[j] = heldPhaseAt (phase, step, j) for j < n (at most 64);
    - cycleEndMask: bit i set where bit 0 of ends[i] is, for i < n (at most 64);
    - phaseFalls: bit i set where before[i + 1] < before[i], for i < n - 1 (n at most 64);
    - stepTwoChains, stepFourChains: stepPhaseChains<1> and <2>. */
struct PhaseChainKernels
{
    void (*heldPhases) (double phase, double step, int n, double* before) noexcept;
    std::uint64_t (*cycleEndMask) (const std::uint8_t* ends, int n) noexcept;
    std::uint64_t (*phaseFalls) (const double* before, int n) noexcept;
    using StepChains = void (*) (double* state, const double* steps, int stepStride, int n, double* const* before,
                                 std::uint8_t* ends) noexcept;
    StepChains stepTwoChains, stepFourChains;
};

/** The phase chain kernels of every level; .taken() those of the level taken. */
const KernelsByLevel<PhaseChainKernels>& phaseChainKernels() noexcept;

/** The scalar forms the kernels stand for (every level's where no lanes are built). */
extern const PhaseChainKernels scalarPhaseChains;

} // namespace vorn
