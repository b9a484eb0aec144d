/*
 * Settles a moving run's shaping columns into a chunk, plans its wavetable reads as table offsets
 * and weights, and tests which values hold throughout so that work can be shared. Frames are
 * planned before levels, whose offsets are added to theirs. The kernels keep no state: results go
 * to the caller's arrays, the chunk or the return value. The scalar forms make up one complete
 * set, which also serves as the last entry of the table by level.
 */
#include "engine/voice/MovingShapingKernels.h"

#include "engine/banks/Bank.h"
#include "engine/banks/WavetableReader.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/MathConstants.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/OscillatorShaping.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn
{
namespace
{
// One frame's levels: the tables of frame f start f x frameLevels floats after the first.
constexpr int frameLevels = Bank::numMipLevels * Bank::frameSize;

// The frames of sub-samples from first on, one at a time (the kernels' last lanes too).
void planScanFramesFrom (const float* scans, int first, int count, int frames, MovingRunLanes& lanes) noexcept
{
    for (int i = first; i < count; ++i)
    {
        const PlannedFrames f = planFrames (frames, scans[i]);
        // Entries 0 and 1 are the two frames at the lower level, 2 and 3 the same frames at the
        // upper one. Until levels are added, both pairs are equal.
        lanes.tables[0][i] = lanes.tables[2][i] = f.f0 * frameLevels;
        lanes.tables[1][i] = lanes.tables[3][i] = f.f1 * frameLevels;
        lanes.u[i] = f.u;
    }
}

// The frames and levels of sub-samples from first on, one at a time (the kernels' last lanes too):
// planWavetableRead's tables as offsets from the bank's first.
void planReadsFrom (const float* scans, const float* levels, int first, int count, int frames, MovingRunLanes& lanes) noexcept
{
    // This must come first: it assigns the offsets that the loop below adds to, and adding levels
    // twice would point at other tables. With f0 = 2 and m0 = 3, entry 0 becomes (2 x numMipLevels
    // + 3) x frameSize.
    planScanFramesFrom (scans, first, count, frames, lanes);
    for (int i = first; i < count; ++i)
    {
        const PlannedLevels m = planLevels (levels[i]);
        lanes.tables[0][i] += m.m0 * Bank::frameSize;
        lanes.tables[1][i] += m.m0 * Bank::frameSize;
        lanes.tables[2][i] += m.m1 * Bank::frameSize;
        lanes.tables[3][i] += m.m1 * Bank::frameSize;
        lanes.w[i] = m.w;
    }
}

// Whether sub-sample j reads sub-sample 0's four tables at its level weight.
bool readsFirstTables (const MovingRunLanes& lanes, int j) noexcept
{
    // The frame weight u is left out, as it may move while the tables hold; planReadsScalar
    // compares it separately.
    return lanes.tables[0][j] == lanes.tables[0][0] && lanes.tables[1][j] == lanes.tables[1][0] && lanes.tables[2][j] == lanes.tables[2][0]
        && lanes.tables[3][j] == lanes.tables[3][0] && lanes.w[j] == lanes.w[0];
}

#define VORN_LANE_KERNELS "engine/voice/MovingShapingKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

// The scalar forms, one value at a time.
SettledSteps settleStepsScalar (const ShapingColumns& columns, int start, int count, MovingChunk& chunk) noexcept
{
    // A stride of 0 reads the column's first value for every i, whatever start is, so a held
    // column needs just one float.
    const auto valueAt = [&columns, start] (int k, int i) noexcept { return columns.values[k][(start + i) * columns.strides[k]]; };
    // Read before the loop, so the sync and fold columns need a value even where count is 0.
    const float firstSync = valueAt (3, 0), firstFold = valueAt (4, 0);
    SettledSteps settled;
    for (int i = 0; i < count; ++i)
    {
        const float bend = valueAt (1, i), asymmetry = valueAt (2, i), sync = valueAt (3, i), fold = valueAt (4, i),
                    distortion = valueAt (5, i);
        // A step is marked where its value is not the neutral one: 1 for sync, 0 for the others. A
        // bend of 0.5 with sync 1 and the rest 0 gives bendStep alone. Fold has no bit and is
        // followed through foldHolds.
        const int steps = (bend != 0.0f ? MovingRunLanes::bendStep : 0) | (asymmetry != 0.0f ? MovingRunLanes::asymmetryStep : 0)
                        | (sync != 1.0f ? MovingRunLanes::syncStep : 0) | (distortion != 0.0f ? MovingRunLanes::distortionStep : 0);
        chunk.lanes.steps[i] = (std::uint8_t) steps;
        settled.any |= steps;
        settled.every &= steps;
        // Distortion sets this at any sync, bend and asymmetry only at a sync of exactly 1: a bend
        // of 0.5 at sync 2 without distortion leaves it as it was.
        settled.mayLeave = settled.mayLeave || distortion != 0.0f || (sync == 1.0f && (bend != 0.0f || asymmetry != 0.0f));
        settled.foldHolds = settled.foldHolds && fold == firstFold;
        settled.syncHolds = settled.syncHolds && sync == firstSync;
        chunk.scans[i] = valueAt (0, i);
        chunk.bends[i] = bend;
        chunk.asymmetries[i] = asymmetry;
        chunk.syncs[i] = sync;
        chunk.folds[i] = fold;
        chunk.distortions[i] = distortion;
    }
    return settled;
}

bool columnKeptScalar (const float* column, int stride, const float* kept, int count) noexcept
{
    // Bits are compared rather than values, so 0 and -0 differ while a NaN matches its own copy.
    // This is the bit for bit match that keeping a chunk requires.
    for (int i = 0; i < count; ++i)
        if (std::memcmp (column + i * stride, kept + i, sizeof (float)) != 0)
            return false;
    return true;
}

bool bendsInRangeScalar (const float* bends, int count, bool& holds) noexcept
{
    bool same = true;
    for (int i = 0; i < count; ++i)
    {
        // Written as a negated test so that a NaN fails too. An early return leaves holds
        // untouched, so it may be read only after true. Bends of 2, 2 and -1 return true with
        // holds false.
        if (! (bends[i] != 0.0f && bends[i] >= -500.0f && bends[i] <= 3.0f))
            return false;
        same = same && bends[i] == bends[0];
    }
    holds = same;
    return true;
}

bool allPositiveScalar (const double* x, int count) noexcept
{
    // Negated so that a NaN is refused along with zero and negative values.
    for (int i = 0; i < count; ++i)
        if (! (x[i] > 0.0))
            return false;
    return true;
}

bool sameBitsThroughoutScalar (const float* x, int count) noexcept
{
    // Starts at 1 because the first value is the reference; a count of 0 or 1 gives true.
    for (int i = 1; i < count; ++i)
        if (std::memcmp (x + i, x, sizeof (float)) != 0)
            return false;
    return true;
}

bool comeInFoursOfDoubles (const double* x, int count) noexcept
{
    return comeInFoursScalar (x, 1, count);
}

void widenScalar (const float* from, int count, double* to) noexcept
{
    for (int i = 0; i < count; ++i)
        to[i] = (double) from[i];
}

void fillScalar (float* into, int count, float value) noexcept
{
    for (int i = 0; i < count; ++i)
        into[i] = value;
}

FramesHold planScanFramesScalar (const float* scans, int count, int frames, MovingRunLanes& lanes) noexcept
{
    planScanFramesFrom (scans, 0, count, frames, lanes);
    FramesHold hold;
    // Stops at the first sub-sample with other frames, so weight covers the whole chunk only where
    // frames is still true. Equal tables with u of 0.25 then 0.5 give frames true, weight false.
    // Entries 2 and 3 need no test, being copies here.
    for (int j = 1; j < count && hold.frames; ++j)
    {
        hold.frames = lanes.tables[0][j] == lanes.tables[0][0] && lanes.tables[1][j] == lanes.tables[1][0];
        hold.weight = hold.weight && lanes.u[j] == lanes.u[0];
    }
    return hold;
}

FramesHold planReadsScalar (const float* scans, const float* levels, int count, int frames, MovingRunLanes& lanes) noexcept
{
    planReadsFrom (scans, levels, 0, count, frames, lanes);
    FramesHold hold;
    for (int j = 1; j < count && hold.frames; ++j)
    {
        // Here frames also requires the same level tables and level weight, so a moving mip level
        // ends it even where the scans stand still.
        hold.frames = readsFirstTables (lanes, j);
        hold.weight = hold.weight && lanes.u[j] == lanes.u[0];
    }
    return hold;
}

void mipLevelsScalar (const double* frequencies, int frequencyStride, const float* syncs, int syncStride, int count, double rate,
                      float* levels) noexcept
{
    // Either stride may be 0, which pairs one frequency or one sync with every value of the other.
    for (int i = 0; i < count; ++i)
        levels[i] = mipLevelFor (frequencies[i * frequencyStride], syncs[i * syncStride], rate);
}
} // namespace

// The entries are matched by position. allPositive and comeInFours share a signature, so swapping
// them would still compile.
const MovingShapingKernels scalarMovingShaping { settleStepsScalar,        columnKeptScalar, bendsInRangeScalar,   allPositiveScalar,
                                                 sameBitsThroughoutScalar, comeInFoursOfDoubles, widenScalar,      fillScalar,           planScanFramesScalar,
                                                 planReadsScalar,          mipLevelsScalar };

namespace
{
#define VORN_MOVING_SHAPING_KERNELS(level) \
    MovingShapingKernels { level::settleSteps, level::columnKept, level::bendsInRange, level::allPositive, level::sameBitsThroughout, \
                           level::comeInFours, level::widenFloats, level::fill, level::planScanFrames, level::planReads, level::mipLevels }
// Stands after scalarMovingShaping in this file, so the scalar set is initialised before the table
// takes it.
const KernelsByLevel<MovingShapingKernels> kernels VORN_EACH_LEVEL (VORN_MOVING_SHAPING_KERNELS, scalarMovingShaping);
#undef VORN_MOVING_SHAPING_KERNELS
} // namespace

const KernelsByLevel<MovingShapingKernels>& movingShapingKernels() noexcept
{
    return kernels;
}

} // namespace vorn
