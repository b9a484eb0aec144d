#pragma once

#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/voice/SettledRunShaping.h"

#include <cstdint>

namespace vorn
{

/** The phase shaping family's kernels at one instruction level (PhaseShapingKernels.inc, compiled per
    level). Each takes the first count (or n) values less their remainder by the level's step (two at
    the baseline, four above) and returns how many it took; the caller does the rest with the scalar
    code. At baseline and avx2 each lane gives the scalar code's bits; at avx2Fma and avx512 the
    multiply-adds are fused (each value within a few ulps of the scalar code's), the same bits at both.
    Where the lanes are not built every kernel takes nothing (returns 0). */
struct PhaseShapingKernels
{
    /** The wrap and phase shaping s of phases into shaped; scalarLanes[i] is set to 1 where phase i
        left the vector forms' ranges and the scalar code must shape it instead (0 elsewhere). */
    int (*shapePhases) (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept;

    /** shapePhases for a moving run: each lane takes its own sub-sample's steps and constants from
        lanes (n at most MovingRunLanes::size; where lanes.sharedSteps is not -1, every one takes those
        steps); scalarLanes[i] is also set for a scalarOnly sub-sample. */
    int (*shapeMovingPhases) (const double* phases, int n, const MovingRunLanes& lanes, double* shaped,
                              std::uint8_t* scalarLanes) noexcept;

    /** The wavefold of the values, value i at the fold amount folds[i x foldStride]: wavefold where
        foldLeavesUnchanged does not hold (a value too large for the vector wrap takes the scalar code). */
    int (*foldValues) (float* values, int count, const float* folds, int foldStride) noexcept;

    /** asymmetrySlopes of the asymmetry settings (knee, rise and fall), bit for bit at every level. */
    int (*asymmetrySlopes) (const float* asymmetries, int count, double* knee, double* rise, double* fall) noexcept;

    /** bendExponentOf of the bends (each within -500..3) as doubles, bit for bit at every level. */
    int (*bendExponents) (const float* bends, int count, double* exponents) noexcept;

    /** (float) cycleSine of the phases, bit for bit at every level. */
    int (*cycleSines) (const double* phases, int count, float* out) noexcept;
};

/** The phase shaping kernels of every level; .taken() those of the level taken. */
const KernelsByLevel<PhaseShapingKernels>& phaseShapingKernels() noexcept;

} // namespace vorn
