#pragma once

#include "engine/dsp/SameBits.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/voice/MovingChunk.h"
#include "engine/voice/OscillatorRun.h"

namespace vorn
{

/** What the steps of a chunk's sub-samples come to: the steps some sub-sample takes (any) and those
    every one takes (every), whether some shaped phase may leave [0, 1] (mayLeave: a phase distortion,
    or no sync and a bend or an asymmetry), and whether every sync and every fold is the first's. */
struct SettledSteps
{
    int any = 0, every = 0xff;
    bool mayLeave = false, syncHolds = true, foldHolds = true;
};

/** Whether every sub-sample of a chunk planned at one mip level reads the first one's frames, and its
    frame weight too. */
struct FramesHold
{
    bool frames = true, weight = true;
};

/** The moving shaping's settle at one instruction level (MovingShapingKernels.inc, compiled per level):
    comparisons, conversions and integer arithmetic only (but for the mip levels, exact all the same),
    so every level gives the scalar forms' results. Each takes all count values (count at least 1, at most MovingRunLanes::size).
    - settleSteps: the six shaping values of the columns' count sub-samples from start on, copied into
      chunk's six rows (scans to distortions), each sub-sample's steps into chunk.lanes.steps (bendStep
      where its bend is not 0, asymmetryStep, syncStep where its sync is not 1, distortionStep; a NaN
      takes the step), and what they come to.
    - columnKept: whether count values stride floats apart from column (one value where stride is 0)
      are those in kept, bit for bit.
    - bendsInRange: whether every bend is nonzero and within -500..3 (a NaN is not); where it is, holds
      tells whether every one equals the first.
    - allPositive: whether every value is above 0 (a NaN is not).
    - sameBitsThroughout: whether every value has the first one's bits.
    - comeInFours: whether count values (a multiple of 4) come in fours of one value, bit for bit.
    - widen: to[i] = (double) from[i].
    - fill: into[i] = value.
    - planScanFrames: planFrames (frames, scans[i]) for each sub-sample, its frame offsets (f0, f1, f0,
      f1 times a frame's levels) into lanes.tables and its weight into lanes.u, and what holds.
    - planReads: planWavetableRead (bank with frames frames in use, scans[i], levels[i]) for each
      sub-sample, its four tables as offsets from the bank's first into lanes.tables (lanes.levelOffsets
      left 0), its weights into lanes.u and lanes.w; frames tells whether every sub-sample reads the
      first one's tables at its level weight, weight whether its frame weight is the first's too.
    - mipLevels: levels[i] = mipLevelFor (frequencies[i x frequencyStride], syncs[i x syncStride], rate)
      bit for bit (a stride of 0 holds the value): the log2 in lanes close enough to name the float it
      rounds to, the scalar form's where a lane lies too near a rounding boundary to tell. */
struct MovingShapingKernels
{
    SettledSteps (*settleSteps) (const ShapingColumns& columns, int start, int count, MovingChunk& chunk) noexcept;
    bool (*columnKept) (const float* column, int stride, const float* kept, int count) noexcept;
    bool (*bendsInRange) (const float* bends, int count, bool& holds) noexcept;
    bool (*allPositive) (const double* x, int count) noexcept;
    bool (*sameBitsThroughout) (const float* x, int count) noexcept;
    bool (*comeInFours) (const double* x, int count) noexcept;
    void (*widen) (const float* from, int count, double* to) noexcept;
    void (*fill) (float* into, int count, float value) noexcept;
    FramesHold (*planScanFrames) (const float* scans, int count, int frames, MovingRunLanes& lanes) noexcept;
    FramesHold (*planReads) (const float* scans, const float* levels, int count, int frames, MovingRunLanes& lanes) noexcept;
    void (*mipLevels) (const double* frequencies, int frequencyStride, const float* syncs, int syncStride, int count, double rate,
                       float* levels) noexcept;
};

/** Whether count values (a multiple of 4) stride apart come in fours of one value, bit for bit (a
    stride of 0: one value, so they do). The scalar form of comeInFours, also for floats. */
template <typename T>
bool comeInFoursScalar (const T* x, int stride, int count) noexcept
{
    if (stride == 0)
        return true;
    for (int i = 0; i + 4 <= count; i += 4)
        for (int j = 1; j < 4; ++j)
            if (! sameBits (x[(i + j) * stride], x[i * stride]))
                return false;
    return true;
}

/** The moving shaping kernels of every level; .taken() those of the level taken. */
const KernelsByLevel<MovingShapingKernels>& movingShapingKernels() noexcept;

/** The scalar forms the kernels stand for (every level's where no lanes are built). */
extern const MovingShapingKernels scalarMovingShaping;

} // namespace vorn
