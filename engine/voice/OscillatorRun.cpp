#include "engine/voice/OscillatorRun.h"

#include "engine/banks/WavetableReader.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/SameBits.h"
#include "engine/voice/MovingChunk.h"
#include "engine/voice/MovingShapingKernels.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/voice/SettledRunShaping.h"
#include "engine/voice/PhaseShapingKernels.h"
#include "engine/voice/TableReadKernels.h"
#include "engine/voice/TapSpan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
constexpr int runChunk = 64; // shaped phases kept on the stack at a time

// The shaping settings of a run, taken once.
struct RunShape
{
    float bend, asymmetry, sync, distortion;
    bool shaped() const noexcept { return bend != 0.0f || asymmetry != 0.0f || sync != 1.0f || distortion != 0.0f; }

    // Whether a shaped phase may leave [0, 1]: the phase distortion takes it out, and the bend's
    // polynomial and the asymmetry's falling slope may round a phase near 1 just past it unless the
    // sync's wrap comes after them.
    bool mayLeaveTheCycle() const noexcept
    {
        return distortion != 0.0f || (sync == 1.0f && (bend != 0.0f || asymmetry != 0.0f));
    }
};

// What shapeOscillator does to one phase before the read: the wrap, then the shaping.
double shapeOnePhase (double phase, const RunShape& s, BendExponentCache& bendCache) noexcept
{
    const double p = wrapPhase (phase);
    return s.shaped() ? shapePhase (p, s.bend, s.asymmetry, s.sync, s.distortion, bendCache) : p;
}

// The run's shaping steps and their constants, settled in bendCache (so that the scalar code, for
// lanes outside the vector forms' ranges, takes the same ones). False when the bend's exponent is
// outside the polynomial's range and the scalar code must shape every phase.
bool settleRunShape (const RunShape& s, BendExponentCache& bendCache, RunPhaseShape& settled) noexcept
{
    settled.bend = s.bend != 0.0f;
    settled.asymmetry = s.asymmetry != 0.0f;
    settled.sync = s.sync != 1.0f;
    settled.distortion = s.distortion != 0.0f;
    settled.exponent = settled.bend ? (double) bendExponent (s.bend, bendCache) : 1.0;
    if (settled.bend && ! (settled.exponent > 0.0 && settled.exponent <= 64.0))
        return false;
    if (settled.asymmetry)
        asymmetrySlopes (s.asymmetry, bendCache); // settles the slopes in the cache
    settled.knee = bendCache.knee;
    settled.rise = bendCache.rise;
    settled.fall = bendCache.fall;
    settled.syncMultiple = (double) s.sync;
    settled.distortionAmount = (double) s.distortion;
    return true;
}

// Calls shapeScalar (j) for each of the first n phases marked in scalarLanes, eight marks per test.
template <typename ShapeScalar>
void shapeScalarLanes (const std::uint8_t* scalarLanes, int n, ShapeScalar&& shapeScalar) noexcept
{
    // Nearly always no phase is marked: eight marks per load and one test where n takes whole eights.
    if ((n & 7) == 0)
    {
        std::uint64_t marked = 0;
        for (int j = 0; j < n; j += 8)
        {
            std::uint64_t marks = 0;
            std::memcpy (&marks, scalarLanes + j, sizeof (marks));
            marked |= marks;
        }
        if (marked == 0)
            return;
    }
    for (int j = 0; j < n; j += 8)
    {
        const int m = n - j < 8 ? n - j : 8;
        if (m == 8)
        {
            // A fixed-size copy: one load (a copy of m bytes would go byte by byte).
            std::uint64_t marks = 0;
            std::memcpy (&marks, scalarLanes + j, sizeof (marks));
            if (marks == 0)
                continue;
        }
        for (int k = j; k < j + m; ++k)
            if (scalarLanes[k] != 0)
                shapeScalar (k);
    }
}

// Shapes n phases (wrap, bend, asymmetry, sync, distortion) into shaped: in lanes with the level's
// kernels, the rest (and phases outside the vector forms' ranges) with the scalar code.
void shapePhases (const double* phases, int n, const RunShape& s, BendExponentCache& bendCache, double* shaped) noexcept
{
    RunPhaseShape settled;
    int i = 0;
    if (settleRunShape (s, bendCache, settled))
    {
        std::uint8_t scalarLanes[runChunk];
        i = phaseShapingKernels().taken().shapePhases (phases, n, settled, shaped, scalarLanes);
        shapeScalarLanes (scalarLanes, i, [&] (int j) noexcept { shaped[j] = shapeOnePhase (phases[j], s, bendCache); });
    }
    for (; i < n; ++i)
        shaped[i] = shapeOnePhase (phases[i], s, bendCache);
}

// The wavefold of n read values, value i at the fold amount folds[i x foldStride] (one amount for
// all where foldStride is 0): wavefold where foldLeavesUnchanged does not hold, in lanes with the
// level's kernels (a value too large for the vector wrap takes the scalar code), the rest one by one.
void foldValues (float* values, int n, const float* folds, int foldStride) noexcept
{
    int i = phaseShapingKernels().taken().foldValues (values, n, folds, foldStride);
    for (; i < n; ++i)
    {
        const float fold = folds[i * foldStride];
        if (! foldLeavesUnchanged (values[i], fold))
            values[i] = wavefold (values[i], fold);
    }
}

// Reads count shaped phases through one plan (readPlannedWavetable's values, bit for bit but for the
// fixed-point weights from avx2 on, one float step apart at most): the eights with the level's
// kernels, what is left (and every phase where not wide) with the baseline's.
void readThroughPlan (const WavetableReadPlan& plan, bool fastPath, const double* shaped, int count, bool rewrap, bool wide,
                      float* out) noexcept
{
    const bool withFrame = ! (fastPath && plan.u == 0.0f);
    const bool withLevel = ! (fastPath && plan.w == 0.0f);
    if (wide && count >= 8)
    {
        const int eights = count & ~7;
        tableReadKernels().taken().readThroughPlan (plan, withFrame, withLevel, shaped, eights, rewrap, out);
        shaped += eights;
        out += eights;
        count -= eights;
    }
    if (count > 0)
        tableReadKernels()[InstructionLevel::baseline].readThroughPlan (plan, withFrame, withLevel, shaped, count, rewrap, out);
}

// The run's shaping settings, taken from the oscillator's values.
struct RunSettings
{
    float scan, fold;
    RunShape shape;
    bool wide;
};

// Whether a run at the instruction level taken takes the AVX2 reads (the shaping asks its own table).
bool takesWide() noexcept
{
    return takesAtLeast (InstructionLevel::avx2);
}

RunSettings runSettings (const float* group) noexcept
{
    return { group[0], group[4], { group[1], group[2], group[3], group[5] }, takesWide() };
}

// Whether the reads wrap unshaped phases themselves: the wide reads do it in lanes faster than a
// scalar pass of wrapPhase (whose results the lanes' wrap gives), the baseline ones do not.
bool readsWrapUnshaped (bool wide) noexcept
{
    return wide;
}

// Whether the reads must wrap the phases they are handed: shaped phases that may leave [0, 1], and
// unshaped ones that shapeAndRead hands over unwrapped.
bool readsWrap (const RunSettings& settings) noexcept
{
    return settings.shape.mayLeaveTheCycle() || (! settings.shape.shaped() && readsWrapUnshaped (settings.wide));
}

// Shapes the run's phases a chunk at a time and hands each chunk's shaped phases (the phases as
// they are where nothing shapes them) to readChunk (shaped, first index, count), which reads them into
// out, then folds them.
template <typename ReadChunk>
void shapeAndRead (const RunSettings& settings, const double* phases, int n, BendExponentCache& bendCache, float* out,
                   ReadChunk&& readChunk) noexcept
{
    double shaped[runChunk];
    for (int start = 0; start < n; start += runChunk)
    {
        const int count = n - start < runChunk ? n - start : runChunk;
        if (settings.shape.shaped())
        {
            shapePhases (phases + start, count, settings.shape, bendCache, shaped);
            readChunk ((const double*) shaped, start, count);
        }
        else if (readsWrapUnshaped (settings.wide))
        {
            readChunk (phases + start, start, count);
        }
        else
        {
            for (int i = 0; i < count; ++i)
                shaped[i] = wrapPhase (phases[start + i]);
            readChunk ((const double*) shaped, start, count);
        }
        foldValues (out + start, count, &settings.fold, 0);
    }
}

static_assert (MovingRunLanes::size == runChunk);

// The offset of a table from the bank's first level table.
inline std::int32_t tableOffset (const Bank& bank, const Bank::Frame* table) noexcept
{
    return (std::int32_t) (table->data() - bank.mipLevels[0][0].data());
}

// Leaves cache as the calls one by one leave it after a last sub-sample at (frequency, sync, scan) whose
// mip level is level: keyed to that level, with that sub-sample's read plan.
void keepLastPlan (const Bank& bank, double frequency, float sync, float scan, float level, MipCache& cache) noexcept
{
    cache.frequency = frequency;
    cache.sync = sync;
    cache.level = level;
    planWavetableRead (bank, scan, level, cache.plan);
}

// The mip levels of count sub-samples (frequencies and syncs stride apart, a stride 0 or 1) through
// the level's kernel. Where both come in fours of one value (a gliding run's, which move once a
// sample: the frequencies' fours compared in lanes), each four's level is found once.
void mipLevelsOf (const double* frequencies, int frequencyStride, const float* syncs, int syncStride, int count, double rate,
                  float* levels) noexcept
{
    const MovingShapingKernels& settle = movingShapingKernels().taken();
    if ((count & 3) != 0 || (frequencyStride == 0 && syncStride == 0)
        || ! (frequencyStride == 0 || settle.comeInFours (frequencies, count)) || ! comeInFoursScalar (syncs, syncStride, count))
    {
        settle.mipLevels (frequencies, frequencyStride, syncs, syncStride, count, rate, levels);
        return;
    }
    // The first of each four; a held value (stride 0) passed as it stands.
    double fourFrequencies[runChunk / 4];
    float fourSyncs[runChunk / 4], fourLevels[runChunk / 4];
    const int fours = count / 4;
    if (frequencyStride != 0)
        for (int k = 0; k < fours; ++k)
            fourFrequencies[k] = frequencies[4 * k];
    if (syncStride != 0)
        for (int k = 0; k < fours; ++k)
            fourSyncs[k] = syncs[4 * k];
    settle.mipLevels (frequencyStride == 0 ? frequencies : fourFrequencies, frequencyStride, syncStride == 0 ? syncs : fourSyncs,
                      syncStride, fours, rate, fourLevels);
    // Each four's level into its sub-samples, four copies a step (one store the compiler makes of them).
    for (int k = 0; k < fours; ++k)
        for (int j = 0; j < 4; ++j)
            levels[4 * k + j] = fourLevels[k];
}

// Sets the mip level pair of a chunk whose plans share one: the offsets of its lower and upper level
// and the level weight w of count sub-samples.
void setPlannedLevels (int low, int high, float w, int count, MovingRunLanes& lanes) noexcept
{
    lanes.levelOffsets[0] = low * Bank::frameSize;
    lanes.levelOffsets[1] = high * Bank::frameSize;
    movingShapingKernels().taken().fill (lanes.w, count, w);
}

// The read plans of a chunk's sub-samples at one mip level, each at its own scan: planWavetableRead's
// arithmetic in lanes (the tables' frames, their levels set apart).
void planScansAtOneLevel (const Bank& bank, const float* scans, int count, float level, MovingChunk& chunk) noexcept
{
    const PlannedLevels m = planLevels (level);
    setPlannedLevels (m.m0, m.m1, m.w, count, chunk.lanes);
    // Whether every sub-sample's frames are the first's (the level is the chunk's), and its frame
    // weight too.
    const FramesHold hold = movingShapingKernels().taken().planScanFrames (scans, count, bank.framesInUse(), chunk.lanes);
    chunk.framesHold = hold.frames;
    chunk.planHolds = hold.frames && hold.weight;
}

// The bend exponents of a chunk where every sub-sample bends and every bend lies within the
// polynomial's range: bendExponentOf in lanes with the level's kernels, each exponent in (0, 64] (true),
// the cache left with the last sub-sample's. False (nothing done) elsewhere.
bool bendExponentLanes (MovingChunk& chunk, int count, BendExponentCache& bendCache) noexcept
{
    auto& lanes = chunk.lanes;
    const float* bends = chunk.bends;
    const MovingShapingKernels& settle = movingShapingKernels().taken();
    // Every sub-sample bends, within -500 <= bend <= 3 (-1000 <= 2 x bend <= 6 keeps the float
    // exponent in (0, 64]; NaN fails).
    bool bendHolds = false;
    if (! settle.bendsInRange (bends, count, bendHolds))
        return false;
    int i = 0;
    if (bendHolds)
    {
        // One bend through the chunk (its other shaping values move): one exponent for all.
        std::fill (lanes.exponent, lanes.exponent + count, (double) bendExponentOf (bends[0]));
        i = count;
    }
    else
        i = phaseShapingKernels().taken().bendExponents (bends, count, lanes.exponent);
    for (; i < count; ++i)
        lanes.exponent[i] = (double) bendExponentOf (bends[i]);
    // An exponent rounded to 0: the scalar code takes it.
    if (! settle.allPositive (lanes.exponent, count))
        return false;
    bendCache.bend = bends[count - 1];
    bendCache.exponent = (float) lanes.exponent[count - 1];
    return true;
}

// The asymmetry knees and slopes of a chunk where every sub-sample takes the asymmetry step (the
// caller knows it does): the cache's arithmetic in lanes with the level's kernels, the cache left with
// the last sub-sample's.
void asymmetrySlopeLanes (MovingChunk& chunk, int count, BendExponentCache& bendCache) noexcept
{
    auto& lanes = chunk.lanes;
    const float* asymmetries = chunk.asymmetries;
    int i = 0;
    if (movingShapingKernels().taken().sameBitsThroughout (asymmetries, count))
    {
        // One asymmetry through the chunk (its other shaping values move): one knee and slope pair for all.
        const AsymmetrySlopes slopes = asymmetrySlopes (asymmetries[0], bendCache);
        std::fill (lanes.knee, lanes.knee + count, slopes.knee);
        std::fill (lanes.rise, lanes.rise + count, slopes.rise);
        std::fill (lanes.fall, lanes.fall + count, slopes.fall);
        i = count;
    }
    else
        i = phaseShapingKernels().taken().asymmetrySlopes (asymmetries, count, lanes.knee, lanes.rise, lanes.fall);
    for (; i < count; ++i)
    {
        const AsymmetrySlopes slopes = asymmetrySlopes (asymmetries[i], bendCache);
        lanes.knee[i] = slopes.knee;
        lanes.rise[i] = slopes.rise;
        lanes.fall[i] = slopes.fall;
    }
    const int last = count - 1;
    bendCache.asymmetry = asymmetries[last];
    bendCache.knee = lanes.knee[last];
    bendCache.rise = lanes.rise[last];
    bendCache.fall = lanes.fall[last];
}

// Whether chunk keeps the shaping constants settled (with the same instructions) for the values of
// the columns' count sub-samples from start on, bit for bit. A column that held then and holds now
// compares its one value.
bool keepsShapingOf (const ShapingColumns& columns, int start, int count, bool wide, const MovingChunk& chunk) noexcept
{
    if (chunk.settledCount != count || chunk.settledWide != wide)
        return false;
    // Columns stamped as the ones it was settled for hold their values.
    if (columns.stamp != 0 && columns.stamp == chunk.settledStamp && start == chunk.settledStart)
        return true;
    const float* const kept[6] { chunk.scans, chunk.bends, chunk.asymmetries, chunk.syncs, chunk.folds, chunk.distortions };
    const MovingShapingKernels& settle = movingShapingKernels().taken();
    for (int k = 0; k < 6; ++k)
    {
        const int stride = columns.strides[k];
        const float* column = columns.values[k] + start * stride;
        if (! settle.columnKept (column, stride, kept[k], stride == 0 && chunk.columnsHeld[k] ? 1 : count))
            return false;
    }
    return true;
}

// Whether each of count (at least 1) sub-samples takes the first one's steps.
bool stepsShared (const std::uint8_t* steps, int count) noexcept
{
    const std::uint64_t first = steps[0] * std::uint64_t { 0x0101010101010101u };
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        std::uint64_t eight = 0;
        std::memcpy (&eight, steps + i, sizeof (eight));
        if (eight != first)
            return false;
    }
    for (; i < count; ++i)
        if (steps[i] != steps[0])
            return false;
    return true;
}

// Settles each sub-sample's shaping constants in sub-sample order, through bendCache as the calls one
// by one take them, so that it ends as those calls leave it; keeps what was settled in chunk.
void settleMovingShaping (const ShapingColumns& columns, int start, int count, bool wide, BendExponentCache& bendCache,
                          MovingChunk& chunk) noexcept
{
    auto& lanes = chunk.lanes;
    const MovingShapingKernels& settle = movingShapingKernels().taken();
    // The steps each sub-sample takes (those its shapeOscillator call takes: none where every setting
    // is neutral) and the constants that need no cache, without branches.
    const SettledSteps steps = settle.settleSteps (columns, start, count, chunk);
    const int anySteps = steps.any, everySteps = steps.every;
    chunk.syncHolds = steps.syncHolds;
    chunk.foldHolds = steps.foldHolds;
    chunk.shaped = anySteps != 0;
    chunk.rewrap = steps.mayLeave;
    // The sync multiples and distortion amounts in double, where some sub-sample takes their step.
    if ((anySteps & MovingRunLanes::syncStep) != 0)
        settle.widen (chunk.syncs, count, lanes.sync);
    if ((anySteps & MovingRunLanes::distortionStep) != 0)
        settle.widen (chunk.distortions, count, lanes.distortion);

    // The bend exponents and asymmetry slopes through the cache, sub-sample after sub-sample (where
    // every sub-sample bends, two per instruction, the cache left with the last one's). The lanes
    // that skip a step some other lane takes hold its neutral constants.
    if ((anySteps & MovingRunLanes::bendStep) != 0 && ! bendExponentLanes (chunk, count, bendCache))
    {
        std::fill (lanes.exponent, lanes.exponent + count, 1.0);
        for (int i = 0; i < count; ++i)
            if ((lanes.steps[i] & MovingRunLanes::bendStep) != 0)
            {
                const double exponent = (double) bendExponent (chunk.bends[i], bendCache);
                if (exponent > 0.0 && exponent <= 64.0)
                    lanes.exponent[i] = exponent;
                else
                    lanes.steps[i] |= MovingRunLanes::scalarOnly;
            }
    }
    if ((everySteps & MovingRunLanes::asymmetryStep) != 0)
        asymmetrySlopeLanes (chunk, count, bendCache);
    else if ((anySteps & MovingRunLanes::asymmetryStep) != 0)
    {
        std::fill (lanes.knee, lanes.knee + count, 0.5);
        std::fill (lanes.rise, lanes.rise + count, 1.0);
        std::fill (lanes.fall, lanes.fall + count, 1.0);
        for (int i = 0; i < count; ++i)
            if ((lanes.steps[i] & MovingRunLanes::asymmetryStep) != 0)
            {
                const AsymmetrySlopes slopes = asymmetrySlopes (chunk.asymmetries[i], bendCache);
                lanes.knee[i] = slopes.knee;
                lanes.rise[i] = slopes.rise;
                lanes.fall[i] = slopes.fall;
            }
    }

    lanes.sharedSteps = stepsShared (lanes.steps, count) ? lanes.steps[0] : -1;
    chunk.settledCount = count;
    chunk.plannedCount = 0;
    for (int k = 0; k < 6; ++k)
        chunk.columnsHeld[k] = columns.strides[k] == 0;
    chunk.settledWide = wide;
    chunk.bendSettled = (anySteps & MovingRunLanes::bendStep) != 0;
    chunk.asymmetrySettled = (anySteps & MovingRunLanes::asymmetryStep) != 0;
    chunk.bendCacheAfter = bendCache;
}

// The bend exponent cache as settling chunk's shaping constants left it.
void takeSettledBendCache (const MovingChunk& chunk, BendExponentCache& bendCache) noexcept
{
    const BendExponentCache& after = chunk.bendCacheAfter;
    if (chunk.bendSettled)
    {
        bendCache.bend = after.bend;
        bendCache.exponent = after.exponent;
    }
    if (chunk.asymmetrySettled)
    {
        bendCache.asymmetry = after.asymmetry;
        bendCache.knee = after.knee;
        bendCache.rise = after.rise;
        bendCache.fall = after.fall;
    }
}

// Settles each sub-sample's mip level and read plan in sub-sample order, through cache as the calls
// one by one take them, so that it ends as those calls leave it.
void planMovingChunk (const Bank& bank, const ShapingColumns& columns, const double* frequencies, bool frequencyHolds,
                      int start, int count, double rate, MipCache& cache, MovingChunk& chunk) noexcept
{
    auto& lanes = chunk.lanes;
    const float* scans = chunk.scans;
    const float firstSync = chunk.syncs[0];
    if (frequencyHolds && firstSync == firstSync && chunk.syncHolds)
    {
        // One mip level for the chunk (the first sub-sample's call settles it in the cache, the later
        // ones find it there): only the frame pairs move with the scan.
        const double frequency = frequencies[0];
        const float level = cache.frequency == frequency && cache.sync == firstSync
                                ? cache.level
                                : cacheMipLevel (frequency, firstSync, rate, &cache);
        // A scan that holds plans the first sub-sample only: every one reads through its plan. Plans
        // settled for the same scans and frames move to this pair of levels and take its weight.
        const int planned = columns.strides[0] == 0 ? 1 : count;
        const int frames = bank.framesInUse();
        const PlannedLevels m = planLevels (level);
        if (chunk.plannedCount == planned && chunk.plannedFrames == frames)
        {
            // The same frames at this level pair: the tables keep their frames, at these levels.
            setPlannedLevels (m.m0, m.m1, m.w, planned, chunk.lanes);
        }
        else
        {
            planScansAtOneLevel (bank, scans, planned, level, chunk);
            chunk.plannedCount = planned;
            chunk.plannedFrames = frames;
        }
        planWavetableRead (bank, scans[count - 1], level, cache.plan);
        return;
    }

    // Each sub-sample's mip level and plan in lanes; the caches end as the last sub-sample's calls
    // leave them.
    chunk.plannedCount = 0;
    const MovingShapingKernels& settle = movingShapingKernels().taken();
    float levels[runChunk];
    mipLevelsOf (frequencyHolds ? frequencies : frequencies + start, frequencyHolds ? 0 : 1, chunk.syncs, chunk.syncHolds ? 0 : 1, count,
                 rate, levels);
    const FramesHold hold = settle.planReads (scans, levels, count, bank.framesInUse(), lanes);
    lanes.levelOffsets[0] = lanes.levelOffsets[1] = 0;
    chunk.framesHold = hold.frames;
    chunk.planHolds = hold.frames && hold.weight;
    keepLastPlan (bank, frequencyHolds ? frequencies[0] : frequencies[start + count - 1], chunk.syncs[count - 1], scans[count - 1],
                  levels[count - 1], cache);
}

// Settles each sub-sample's shaping constants (or takes those chunk keeps for the same values), mip
// level and read plan, leaving the caches as the calls one by one leave them.
void settleMovingChunk (const Bank& bank, const ShapingColumns& columns, const double* frequencies, bool frequencyHolds,
                        int start, int count, double rate, bool wide, MipCache& cache, BendExponentCache& bendCache,
                        MovingChunk& chunk) noexcept
{
    if (keepsShapingOf (columns, start, count, wide, chunk))
        takeSettledBendCache (chunk, bendCache);
    else
        settleMovingShaping (columns, start, count, wide, bendCache, chunk);
    chunk.settledStamp = columns.stamp;
    chunk.settledStart = start;
    planMovingChunk (bank, columns, frequencies, frequencyHolds, start, count, rate, cache, chunk);
}

// The bank's tables lie one after another, frame after frame and level after level within a frame,
// so a table's offset (a whole number of tables) finds it without dividing it into frame and level.
static_assert (sizeof (Bank::Frame) == Bank::frameSize * sizeof (float));
static_assert (sizeof (Bank::mipLevels) == sizeof (Bank::Frame) * Bank::numMipLevels * Bank::maxFrames);

// Sub-sample i's plan as readPlannedWavetable takes it.
inline WavetableReadPlan movingPlan (const Bank& bank, const MovingRunLanes& lanes, int i) noexcept
{
    const Bank::Frame* const tables = bank.mipLevels[0].data();
    const auto frame = [&] (int table) noexcept
    {
        return tables + (lanes.tables[table][i] + lanes.levelOffsets[table / 2]) / Bank::frameSize;
    };
    WavetableReadPlan plan;
    plan.low0 = frame (0);
    plan.low1 = frame (1);
    plan.high0 = frame (2);
    plan.high1 = frame (3);
    plan.u = lanes.u[i];
    plan.w = lanes.w[i];
    return plan;
}

// Reads count phases (read, from a chunk's start) each through its own plan in lanes (planHolds: all
// through the first one's; framesHold: the first one's tables at its level weight, only the frame
// weights moving): the eights with the level's kernels where wide, fours with the baseline's, the
// rest one at a time.
void readPlannedChunk (const Bank& bank, const MovingRunLanes& lanes, bool planHolds, bool framesHold, const double* read, int count,
                       bool rewrap, bool wide, bool fastPath, float* out) noexcept
{
    if (planHolds)
    {
        // Only the phase shaping moves: the settled run's reads.
        readThroughPlan (movingPlan (bank, lanes, 0), fastPath, read, count, rewrap, wide, out);
        return;
    }
    const float* levels = bank.mipLevels[0][0].data();
    int i = 0;
    if (wide)
    {
        const TableReadKernels& reads = tableReadKernels().taken();
        i = count & ~7;
        // Where only the frame weights move, the levels are mixed once over the taps' span.
        if (! (framesHold && reads.readMovingFrameWeights (movingPlan (bank, lanes, 0), lanes.u, i, read, rewrap, fastPath, out)))
            reads.readMoving (levels, lanes, 0, i, read, rewrap, fastPath, out);
    }
    const int fours = (count - i) & ~3;
    tableReadKernels()[InstructionLevel::baseline].readMoving (levels, lanes, i, fours, read, rewrap, fastPath, out);
    for (i += fours; i < count; ++i)
        out[i] = readPlannedWavetable (movingPlan (bank, lanes, i), read[i], fastPath);
}

// The wrap and shaping of sub-sample i's phase as its shapeOscillator call does it (the uncached
// shapePhase gives what the cached one gives).
double shapeMovingPhase (double phase, const MovingChunk& chunk, int i) noexcept
{
    const double p = wrapPhase (phase);
    if (chunk.lanes.steps[i] == 0)
        return p;
    return shapePhase (p, chunk.bends[i], chunk.asymmetries[i], chunk.syncs[i], chunk.distortions[i]);
}

} // namespace

void shapeOscillatorRun (const Bank& bank, const float* group, const double* phases, int n, double frequency,
                         double rate, bool fastPath, MipCache& cache, BendExponentCache& bendCache, float* out) noexcept
{
    if (n <= 0)
        return;

    const RunSettings settings = runSettings (group);
    const float level = cache.frequency == frequency && cache.sync == settings.shape.sync
                            ? cache.level
                            : cacheMipLevel (frequency, settings.shape.sync, rate, &cache);
    planWavetableRead (bank, settings.scan, level, cache.plan);
    const bool rewrap = readsWrap (settings);

    shapeAndRead (settings, phases, n, bendCache, out, [&] (const double* shaped, int start, int count) noexcept
    {
        readThroughPlan (cache.plan, fastPath, shaped, count, rewrap, settings.wide, out + start);
    });
}

void shapeOscillatorRunAtFrequencies (const Bank& bank, const float* group, const double* phases, const double* frequencies,
                                      int n, double rate, bool fastPath, MipCache& cache, BendExponentCache& bendCache,
                                      float* out) noexcept
{
    if (n <= 0)
        return;

    const RunSettings settings = runSettings (group);
    const float sync = settings.shape.sync;
    const bool rewrap = readsWrap (settings);

    // Each sub-sample read through its own plan, as a moving run reads (the scan holds).
    MovingRunLanes lanes;
    float scans[runChunk];
    std::fill (scans, scans + runChunk, settings.scan);
    const auto planReads = movingShapingKernels().taken().planReads;
    float lastLevel = 0.0f;
    shapeAndRead (settings, phases, n, bendCache, out, [&] (const double* shaped, int start, int count) noexcept
    {
        float levels[runChunk];
        mipLevelsOf (frequencies + start, 1, &sync, 0, count, rate, levels);
        const FramesHold hold = planReads (scans, levels, count, bank.framesInUse(), lanes);
        readPlannedChunk (bank, lanes, hold.frames && hold.weight, hold.frames, shaped, count, rewrap, settings.wide, fastPath, out + start);
        lastLevel = levels[count - 1];
    });
    keepLastPlan (bank, frequencies[n - 1], sync, settings.scan, lastLevel, cache);
}

} // namespace vorn

namespace vorn
{

ShapingColumns shapingColumnsOfRows (const float* groups, int stride) noexcept
{
    ShapingColumns columns;
    for (int k = 0; k < 6; ++k)
    {
        columns.values[k] = groups + k;
        columns.strides[k] = stride;
    }
    return columns;
}

void shapeOscillatorRunMoving (const Bank& bank, const float* groups, int stride, const double* phases,
                               const double* frequencies, bool frequencyHolds, int n, double rate, bool fastPath,
                               MipCache& cache, BendExponentCache& bendCache, float* out) noexcept
{
    shapeOscillatorRunMoving (bank, shapingColumnsOfRows (groups, stride), phases, frequencies, frequencyHolds, n, rate, fastPath,
                              cache, bendCache, out);
}

namespace
{
// shapeOscillatorRunMoving through chunk (the kept one, or one on the caller's stack).
void shapeMovingRun (const Bank& bank, const ShapingColumns& columns, const double* phases, const double* frequencies,
                     bool frequencyHolds, int n, double rate, bool fastPath, MipCache& cache, BendExponentCache& bendCache,
                     float* out, MovingChunk& chunk) noexcept
{
    const bool wide = takesWide();
    double shaped[runChunk];
    std::uint8_t scalarLanes[runChunk];
    for (int start = 0; start < n; start += runChunk)
    {
        const int count = n - start < runChunk ? n - start : runChunk;
        settleMovingChunk (bank, columns, frequencies, frequencyHolds, start, count, rate, wide, cache, bendCache, chunk);

        // Unshaped phases go to the wide reads as they are, the reads wrapping them.
        const double* chunkPhases = phases + start;
        const bool handOver = ! chunk.shaped && readsWrapUnshaped (wide);
        const double* read = handOver ? chunkPhases : shaped;
        const bool rewrap = chunk.rewrap || handOver;
        int i = 0;
        if (! handOver)
        {
            i = phaseShapingKernels().taken().shapeMovingPhases (chunkPhases, count, chunk.lanes, shaped, scalarLanes);
            shapeScalarLanes (scalarLanes, i, [&] (int j) noexcept { shaped[j] = shapeMovingPhase (chunkPhases[j], chunk, j); });
            for (; i < count; ++i)
                shaped[i] = shapeMovingPhase (chunkPhases[i], chunk, i);
        }

        float* chunkOut = out + start;
        readPlannedChunk (bank, chunk.lanes, chunk.planHolds, chunk.framesHold, read, count, rewrap, wide, fastPath, chunkOut);
        foldValues (chunkOut, count, chunk.folds, chunk.foldHolds ? 0 : 1);
    }
}
} // namespace

void shapeOscillatorRunMoving (const Bank& bank, const ShapingColumns& columns, const double* phases,
                               const double* frequencies, bool frequencyHolds, int n, double rate, bool fastPath,
                               MipCache& cache, BendExponentCache& bendCache, float* out) noexcept
{
    // A chunk of its own (kilobytes) only where none is kept: the kept chunk's runs keep a small frame.
    if (columns.kept != nullptr)
    {
        shapeMovingRun (bank, columns, phases, frequencies, frequencyHolds, n, rate, fastPath, cache, bendCache, out, *columns.kept);
        return;
    }
    MovingChunk local;
    shapeMovingRun (bank, columns, phases, frequencies, frequencyHolds, n, rate, fastPath, cache, bendCache, out, local);
}

} // namespace vorn
