#pragma once

#include "engine/banks/WavetableReader.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/voice/SettledRunShaping.h"

namespace vorn
{

/** The table reads of an oscillator run at one instruction level, written once over the lanes
    (TableReadKernels.inc). At the baseline counts may be any (readMoving: a multiple of 4) and the
    values are readPlannedWavetable's bit for bit; from avx2 on counts are multiples of 8, at most
    MovingRunLanes::size, and the taps are taken in fixed point, the wrap with them (each phase's place
    in the cycle rounded to 2^-42, so that a weight lies one float step from the scalar one at most;
    phases 2^9 cycles or more from zero, and non-numbers, take the scalar taps), and where frames and
    levels both mix each table is weighed at once by its product of the two weights (a float step or
    so from mixing frames, then levels). The levels from avx2 on give the same bits as each other.
    - readThroughPlan: count shaped phases read through one plan, its second frame left out unless
      withFrame and its upper level unless withLevel; rewrap wraps the phases first (needed where they
      may lie outside [0, 1]). Where the taps lie close together the tables are mixed once over their
      span and each phase interpolates in the mix (at avx512 a short span is held in registers).
    - readMoving: a moving run's count shaped phases from first on (shaped, lanes and out all indexed
      from the run's start), each through its own plan (lanes' tables and
      weights from the bank's first table levels); the fast path leaves out a lane's second frame at a
      zero frame weight and its upper level at a zero level weight. From avx2 on each eight take the
      fixed-point taps where all eight lie in their range.
    - readMovingFrameWeights: readMoving where every sub-sample reads plan's four tables at plan's level
      weight and only the frame weights u move: the levels mixed once over the taps' span, then each
      sub-sample's frames at its taps (each value within a few float steps of readMoving's). False
      (nothing read) where the taps spread too far for that to pay, and at the baseline. */
struct TableReadKernels
{
    void (*readThroughPlan) (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped, int count, bool rewrap,
                             float* out) noexcept;
    void (*readMoving) (const float* levels, const MovingRunLanes& lanes, int first, int count, const double* shaped, bool rewrap,
                        bool fastPath, float* out) noexcept;
    bool (*readMovingFrameWeights) (const WavetableReadPlan& plan, const float* u, int count, const double* shaped, bool rewrap,
                                    bool fastPath, float* out) noexcept;
};

/** The read kernels of every level; .taken() those of the level the engine runs at. */
const KernelsByLevel<TableReadKernels>& tableReadKernels() noexcept;

} // namespace vorn
