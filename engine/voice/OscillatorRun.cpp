#include "engine/voice/OscillatorRun.h"

#include "engine/banks/WavetableReader.h"
#include "engine/dsp/FloatLanes.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/PhaseLanes.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/MovingChunk.h"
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
#if VORN_FLOAT_LANES_SSE2
    // Nearly always no phase is marked: sixteen marks per load and one test where n takes whole sixteens.
    if ((n & 15) == 0)
    {
        __m128i marked = _mm_setzero_si128();
        for (int j = 0; j < n; j += 16)
            marked = _mm_or_si128 (marked, _mm_loadu_si128 ((const __m128i*) (scalarLanes + j)));
        if (_mm_movemask_epi8 (_mm_cmpeq_epi8 (marked, _mm_setzero_si128())) == 0xffff)
            return;
    }
#endif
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

// Sets the mip level pair of a chunk whose plans share one: the offsets of its lower and upper level
// and the level weight w of count sub-samples.
void setPlannedLevels (int low, int high, float w, int count, MovingRunLanes& lanes) noexcept
{
    lanes.levelOffsets[0] = low * Bank::frameSize;
    lanes.levelOffsets[1] = high * Bank::frameSize;
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    for (const __m128 weights = _mm_set1_ps (w); i + 4 <= count; i += 4)
        _mm_storeu_ps (lanes.w + i, weights);
#endif
    for (; i < count; ++i)
        lanes.w[i] = w;
}

// The read plans of a chunk's sub-samples at one mip level, each at its own scan: planWavetableRead's
// arithmetic, four sub-samples per instruction (the tables' frames, their levels set apart).
void planScansAtOneLevel (const Bank& bank, const float* scans, int count, float level, MovingChunk& chunk) noexcept
{
    auto& lanes = chunk.lanes;
    const int frames = bank.framesInUse();
    const PlannedLevels m = planLevels (level);
    constexpr int frameSize = Bank::numMipLevels * Bank::frameSize; // one frame's levels
    const auto store = [&] (int i, int f0, int f1, float u) noexcept
    {
        lanes.tables[0][i] = f0 * frameSize;
        lanes.tables[1][i] = f1 * frameSize;
        lanes.tables[2][i] = f0 * frameSize;
        lanes.tables[3][i] = f1 * frameSize;
        lanes.u[i] = u;
    };
    setPlannedLevels (m.m0, m.m1, m.w, count, lanes);
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    const int last = frames > 0 ? frames - 1 : 0;
    const auto lastLanes = _mm_set1_epi32 (last);
    const auto one = _mm_set1_ps (1.0f);
    const auto zero = _mm_setzero_ps();
    const auto select = [] (__m128 mask, __m128 a, __m128 b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); };
    // f x frameSize as shifts (SSE2 has no 32-bit multiply): frameSize is 10 x 1024.
    static_assert (frameSize == (1 << 13) + (1 << 11));
    const auto timesFrameSize = [] (__m128i f) noexcept { return _mm_add_epi32 (_mm_slli_epi32 (f, 13), _mm_slli_epi32 (f, 11)); };
    for (; i + 4 <= count; i += 4)
    {
        const auto x = _mm_loadu_ps (scans + i);
        const auto s = select (_mm_cmpgt_ps (x, zero), select (_mm_cmplt_ps (x, one), x, one), zero);
        const auto q = _mm_mul_ps (_mm_cvtepi32_ps (lastLanes), s);
        const auto f0 = _mm_cvttps_epi32 (q);
        const auto next = _mm_add_epi32 (f0, _mm_set1_epi32 (1));
        const auto below = _mm_cmplt_epi32 (next, lastLanes);
        const auto f1 = _mm_or_si128 (_mm_and_si128 (below, next), _mm_andnot_si128 (below, lastLanes));
        const auto first = timesFrameSize (f0);
        const auto second = timesFrameSize (f1);
        _mm_storeu_si128 ((__m128i*) (lanes.tables[0] + i), first);
        _mm_storeu_si128 ((__m128i*) (lanes.tables[1] + i), second);
        _mm_storeu_si128 ((__m128i*) (lanes.tables[2] + i), first);
        _mm_storeu_si128 ((__m128i*) (lanes.tables[3] + i), second);
        _mm_storeu_ps (lanes.u + i, _mm_sub_ps (q, _mm_cvtepi32_ps (f0)));
    }
#endif
    for (; i < count; ++i)
    {
        const PlannedFrames f = planFrames (frames, scans[i]);
        store (i, f.f0, f.f1, f.u);
    }
    // Whether every sub-sample's frames are the first's (the level is the chunk's), and its frame
    // weight too.
    bool framesHold = true, weightHolds = true;
    int j = 1;
#if VORN_FLOAT_LANES_SSE2
    {
        const auto first0 = _mm_set1_epi32 (lanes.tables[0][0]), first1 = _mm_set1_epi32 (lanes.tables[1][0]);
        const auto firstU = _mm_set1_ps (lanes.u[0]);
        for (j = 0; j + 4 <= count && framesHold; j += 4)
        {
            const auto same = _mm_and_si128 (_mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) (lanes.tables[0] + j)), first0),
                                             _mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) (lanes.tables[1] + j)), first1));
            framesHold = _mm_movemask_epi8 (same) == 0xffff;
            weightHolds = weightHolds && _mm_movemask_ps (_mm_cmpeq_ps (_mm_loadu_ps (lanes.u + j), firstU)) == 15;
        }
    }
#endif
    for (j = std::max (j, 1); j < count && framesHold; ++j)
    {
        framesHold = lanes.tables[0][j] == lanes.tables[0][0] && lanes.tables[1][j] == lanes.tables[1][0];
        weightHolds = weightHolds && lanes.u[j] == lanes.u[0];
    }
    chunk.framesHold = framesHold;
    chunk.planHolds = framesHold && weightHolds;
}

// The bend exponents of a chunk where every sub-sample bends and every bend lies within the
// polynomial's range: bendExponentOf in lanes with the level's kernels, each exponent in (0, 64] (true),
// the cache left with the last sub-sample's. False (nothing done) elsewhere.
bool bendExponentLanes (MovingChunk& chunk, int count, BendExponentCache& bendCache) noexcept
{
#if VORN_FLOAT_LANES_SSE2
    auto& lanes = chunk.lanes;
    const float* bends = chunk.bends;
    // Every sub-sample bends, within -500 <= bend <= 3 (-1000 <= 2 x bend <= 6 keeps the float
    // exponent in (0, 64]; NaN fails), four per instruction.
    int i = 0;
    __m128 fits = _mm_castsi128_ps (_mm_set1_epi32 (-1)), same = fits;
    const __m128 first = _mm_set1_ps (bends[0]);
    for (; i + 4 <= count; i += 4)
    {
        const __m128 b = _mm_loadu_ps (bends + i);
        fits = _mm_and_ps (fits, _mm_and_ps (_mm_cmpneq_ps (b, _mm_setzero_ps()),
                                             _mm_and_ps (_mm_cmpge_ps (b, _mm_set1_ps (-500.0f)), _mm_cmple_ps (b, _mm_set1_ps (3.0f)))));
        same = _mm_and_ps (same, _mm_cmpeq_ps (b, first));
    }
    if (_mm_movemask_ps (fits) != 15)
        return false;
    bool bendHolds = _mm_movemask_ps (same) == 15;
    for (; i < count; ++i)
    {
        if (! (bends[i] != 0.0f && bends[i] >= -500.0f && bends[i] <= 3.0f))
            return false;
        bendHolds = bendHolds && bends[i] == bends[0];
    }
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
    __m128d positive = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    int j = 0;
    for (; j + 2 <= count; j += 2)
        positive = _mm_and_pd (positive, _mm_cmpgt_pd (_mm_loadu_pd (lanes.exponent + j), _mm_setzero_pd()));
    if (_mm_movemask_pd (positive) != 3)
        return false;
    for (; j < count; ++j)
        if (! (lanes.exponent[j] > 0.0))
            return false;
    bendCache.bend = bends[count - 1];
    bendCache.exponent = (float) lanes.exponent[count - 1];
    return true;
#else
    (void) chunk;
    (void) count;
    (void) bendCache;
    return false;
#endif
}

// The asymmetry knees and slopes of a chunk where every sub-sample takes the asymmetry step (the
// caller knows it does): the cache's arithmetic in lanes with the level's kernels (true), the cache left
// with the last sub-sample's. False (nothing done) without SSE2.
bool asymmetrySlopeLanes (MovingChunk& chunk, int count, BendExponentCache& bendCache) noexcept
{
#if VORN_FLOAT_LANES_SSE2
    auto& lanes = chunk.lanes;
    // One asymmetry through the chunk (its other shaping values move): one knee and slope pair for all.
    const float* asymmetries = chunk.asymmetries;
    const __m128i firstBits = _mm_castps_si128 (_mm_set1_ps (asymmetries[0]));
    __m128i same = _mm_set1_epi32 (-1);
    int j = 0;
    for (; j + 4 <= count; j += 4)
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_loadu_si128 ((const __m128i*) (asymmetries + j)), firstBits));
    bool asymmetryHolds = _mm_movemask_epi8 (same) == 0xffff;
    for (; j < count && asymmetryHolds; ++j)
        asymmetryHolds = std::memcmp (asymmetries + j, asymmetries, sizeof (float)) == 0;
    int i = 0;
    if (asymmetryHolds)
    {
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
        const AsymmetrySlopes slopes = asymmetrySlopes (chunk.asymmetries[i], bendCache);
        lanes.knee[i] = slopes.knee;
        lanes.rise[i] = slopes.rise;
        lanes.fall[i] = slopes.fall;
    }
    const int last = count - 1;
    bendCache.asymmetry = chunk.asymmetries[last];
    bendCache.knee = lanes.knee[last];
    bendCache.rise = lanes.rise[last];
    bendCache.fall = lanes.fall[last];
    return true;
#else
    (void) chunk;
    (void) count;
    (void) bendCache;
    return false;
#endif
}

// Value k of sub-sample i of the columns.
inline float columnValue (const ShapingColumns& columns, int k, int i) noexcept
{
    return columns.values[k][i * columns.strides[k]];
}

#if VORN_FLOAT_LANES_SSE2
// Value k of sub-samples i to i + 3 of the columns, four lanes (one value where the column holds).
inline __m128 columnLanes (const ShapingColumns& columns, int k, int i) noexcept
{
    const int stride = columns.strides[k];
    const float* c = columns.values[k] + i * stride;
    if (stride == 0)
        return _mm_set1_ps (c[0]);
    if (stride == 1)
        return _mm_loadu_ps (c);
    return _mm_setr_ps (c[0], c[stride], c[2 * stride], c[3 * stride]);
}
#endif

// Whether count values stride floats apart from column (one value where stride is 0) are those in
// kept, bit for bit.
bool columnKept (const float* column, int stride, const float* kept, int count) noexcept
{
    int i = 0;
#if VORN_FLOAT_LANES_SSE2
    for (; i + 4 <= count; i += 4)
    {
        const float* c = column + i * stride;
        const __m128 values = _mm_setr_ps (c[0], c[stride], c[2 * stride], c[3 * stride]);
        const __m128i same = _mm_cmpeq_epi32 (_mm_castps_si128 (values), _mm_loadu_si128 ((const __m128i*) (kept + i)));
        if (_mm_movemask_epi8 (same) != 0xffff)
            return false;
    }
#endif
    for (; i < count; ++i)
        if (std::memcmp (column + i * stride, kept + i, sizeof (float)) != 0)
            return false;
    return true;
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
    for (int k = 0; k < 6; ++k)
    {
        const int stride = columns.strides[k];
        const float* column = columns.values[k] + start * stride;
        if (! columnKept (column, stride, kept[k], stride == 0 && chunk.columnsHeld[k] ? 1 : count))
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
    float* scans = chunk.scans;
    // Value k of the chunk's sub-sample i.
    const auto valueAt = [&columns, start] (int k, int i) noexcept { return columnValue (columns, k, start + i); };
    const float firstSync = valueAt (3, 0);
    chunk.shaped = false;
    chunk.rewrap = false;
    chunk.foldHolds = true;
    chunk.syncHolds = true;
    const float firstFold = valueAt (4, 0);
    // The steps each sub-sample takes (those its shapeOscillator call takes: none where every setting
    // is neutral) and the constants that need no cache, without branches.
    int anySteps = 0, everySteps = 0xff; // the steps some sub-sample takes, and those every one takes
    bool mayLeave = false;
    int flagged = 0;
#if VORN_FLOAT_LANES_SSE2
    // Four sub-samples per instruction: the same comparisons, lane by lane.
    {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps (1.0f);
        const __m128 syncLanes = _mm_set1_ps (firstSync), foldLanes = _mm_set1_ps (firstFold);
        const __m128 bendBit = _mm_castsi128_ps (_mm_set1_epi32 (MovingRunLanes::bendStep));
        const __m128 asymmetryBit = _mm_castsi128_ps (_mm_set1_epi32 (MovingRunLanes::asymmetryStep));
        const __m128 syncBit = _mm_castsi128_ps (_mm_set1_epi32 (MovingRunLanes::syncStep));
        const __m128 distortionBit = _mm_castsi128_ps (_mm_set1_epi32 (MovingRunLanes::distortionStep));
        __m128i stepsSeen = _mm_setzero_si128(), stepsEvery = _mm_set1_epi32 (-1);
        __m128 leaving = zero, levelSame = _mm_castsi128_ps (_mm_set1_epi32 (-1)), foldSame = levelSame;
        for (; flagged + 4 <= count; flagged += 4)
        {
            const auto lanesOf = [&] (int k) noexcept { return columnLanes (columns, k, start + flagged); };
            const __m128 scan = lanesOf (0), bend = lanesOf (1), asymmetry = lanesOf (2), sync = lanesOf (3), fold = lanesOf (4),
                         distortion = lanesOf (5);
            _mm_storeu_ps (scans + flagged, scan);
            _mm_storeu_ps (chunk.bends + flagged, bend);
            _mm_storeu_ps (chunk.asymmetries + flagged, asymmetry);
            _mm_storeu_ps (chunk.syncs + flagged, sync);
            _mm_storeu_ps (chunk.folds + flagged, fold);
            _mm_storeu_ps (chunk.distortions + flagged, distortion);
            const __m128 bends = _mm_cmpneq_ps (bend, zero), asymmetric = _mm_cmpneq_ps (asymmetry, zero);
            const __m128 synced = _mm_cmpneq_ps (sync, one), distorted = _mm_cmpneq_ps (distortion, zero);
            const __m128 steps = _mm_or_ps (_mm_or_ps (_mm_and_ps (bends, bendBit), _mm_and_ps (asymmetric, asymmetryBit)),
                                            _mm_or_ps (_mm_and_ps (synced, syncBit), _mm_and_ps (distorted, distortionBit)));
            const __m128i stepInts = _mm_castps_si128 (steps);
            stepsSeen = _mm_or_si128 (stepsSeen, stepInts);
            stepsEvery = _mm_and_si128 (stepsEvery, stepInts);
            const __m128i bytes = _mm_packus_epi16 (_mm_packs_epi32 (stepInts, stepInts), _mm_setzero_si128());
            const int four = _mm_cvtsi128_si32 (bytes);
            std::memcpy (lanes.steps + flagged, &four, sizeof (four));
            // mayLeaveTheCycle: distortion, or no sync and a bend or an asymmetry.
            leaving = _mm_or_ps (leaving, _mm_or_ps (distorted, _mm_and_ps (_mm_cmpeq_ps (sync, one), _mm_or_ps (bends, asymmetric))));
            levelSame = _mm_and_ps (levelSame, _mm_cmpeq_ps (sync, syncLanes));
            foldSame = _mm_and_ps (foldSame, _mm_cmpeq_ps (fold, foldLanes));
        }
        alignas (16) std::int32_t seen[4];
        _mm_store_si128 ((__m128i*) seen, stepsSeen);
        alignas (16) std::int32_t every[4];
        _mm_store_si128 ((__m128i*) every, stepsEvery);
        everySteps = every[0] & every[1] & every[2] & every[3] & 0xff;
        anySteps = seen[0] | seen[1] | seen[2] | seen[3];
        mayLeave = _mm_movemask_ps (leaving) != 0;
        chunk.syncHolds = _mm_movemask_ps (levelSame) == 15;
        chunk.foldHolds = _mm_movemask_ps (foldSame) == 15;
    }
#endif
    for (; flagged < count; ++flagged)
    {
        const int i = flagged;
        const float bend = valueAt (1, i), asymmetry = valueAt (2, i), sync = valueAt (3, i), fold = valueAt (4, i),
                    distortion = valueAt (5, i);
        const int steps = (bend != 0.0f ? MovingRunLanes::bendStep : 0) | (asymmetry != 0.0f ? MovingRunLanes::asymmetryStep : 0)
                        | (sync != 1.0f ? MovingRunLanes::syncStep : 0) | (distortion != 0.0f ? MovingRunLanes::distortionStep : 0);
        lanes.steps[i] = (std::uint8_t) steps;
        anySteps |= steps;
        everySteps &= steps;
        mayLeave = mayLeave || RunShape { bend, asymmetry, sync, distortion }.mayLeaveTheCycle();
        chunk.foldHolds = chunk.foldHolds && fold == firstFold;
        chunk.syncHolds = chunk.syncHolds && sync == firstSync;
        scans[i] = valueAt (0, i);
        chunk.bends[i] = bend;
        chunk.asymmetries[i] = asymmetry;
        chunk.syncs[i] = sync;
        chunk.folds[i] = fold;
        chunk.distortions[i] = distortion;
    }
    chunk.shaped = anySteps != 0;
    chunk.rewrap = mayLeave;
    // The sync multiples and distortion amounts in double, where some sub-sample takes their step.
    const auto widen = [count] (const float* from, double* to) noexcept
    {
        int i = 0;
#if VORN_FLOAT_LANES_SSE2
        for (; i + 4 <= count; i += 4)
        {
            const __m128 four = _mm_loadu_ps (from + i);
            _mm_storeu_pd (to + i, _mm_cvtps_pd (four));
            _mm_storeu_pd (to + i + 2, _mm_cvtps_pd (_mm_movehl_ps (four, four)));
        }
#endif
        for (; i < count; ++i)
            to[i] = (double) from[i];
    };
    if ((anySteps & MovingRunLanes::syncStep) != 0)
        widen (chunk.syncs, lanes.sync);
    if ((anySteps & MovingRunLanes::distortionStep) != 0)
        widen (chunk.distortions, lanes.distortion);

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
    if ((anySteps & MovingRunLanes::asymmetryStep) != 0
        && ! ((everySteps & MovingRunLanes::asymmetryStep) != 0 && asymmetrySlopeLanes (chunk, count, bendCache)))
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

    chunk.plannedCount = 0;
    chunk.framesHold = true;
    bool weightHolds = true;
    lanes.levelOffsets[0] = lanes.levelOffsets[1] = 0;
    WavetableReadPlan plan = cache.plan;
    for (int i = 0; i < count; ++i)
    {
        const float sync = chunk.syncs[i];
        // A new level clears the cached plan; planning anew gives the plan kept here.
        const double frequency = frequencyHolds ? frequencies[0] : frequencies[start + i];
        const float level = cache.frequency == frequency && cache.sync == sync ? cache.level
                                                                                : cacheMipLevel (frequency, sync, rate, &cache);
        planWavetableRead (bank, scans[i], level, plan);
        lanes.tables[0][i] = tableOffset (bank, plan.low0);
        lanes.tables[1][i] = tableOffset (bank, plan.low1);
        lanes.tables[2][i] = tableOffset (bank, plan.high0);
        lanes.tables[3][i] = tableOffset (bank, plan.high1);
        lanes.u[i] = plan.u;
        lanes.w[i] = plan.w;
        chunk.framesHold = chunk.framesHold && lanes.tables[0][i] == lanes.tables[0][0] && lanes.tables[1][i] == lanes.tables[1][0]
                        && lanes.tables[2][i] == lanes.tables[2][0] && lanes.tables[3][i] == lanes.tables[3][0]
                        && lanes.w[i] == lanes.w[0];
        weightHolds = weightHolds && lanes.u[i] == lanes.u[0];
    }
    chunk.planHolds = chunk.framesHold && weightHolds;
    cache.plan = plan;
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
    const auto levelAt = [&] (int i) noexcept
    {
        const double frequency = frequencies[i];
        return cache.frequency == frequency && cache.sync == sync ? cache.level : cacheMipLevel (frequency, sync, rate, &cache);
    };

    shapeAndRead (settings, phases, n, bendCache, out, [&] (const double* shaped, int start, int count) noexcept
    {
        int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            // Four sub-samples at one level share a plan and are read together; a level that moves
            // (a gliding or modulated pitch) is planned and read one sub-sample at a time.
            const float levels[4] { levelAt (start + i), levelAt (start + i + 1), levelAt (start + i + 2), levelAt (start + i + 3) };
            if (levels[0] == levels[1] && levels[0] == levels[2] && levels[0] == levels[3])
            {
                planWavetableRead (bank, settings.scan, levels[0], cache.plan);
                readThroughPlan (cache.plan, fastPath, shaped + i, 4, rewrap, false, out + start + i);
                continue;
            }
            for (int j = 0; j < 4; ++j)
            {
                planWavetableRead (bank, settings.scan, levels[j], cache.plan);
                out[start + i + j] = readPlannedWavetable (cache.plan, shaped[i + j], fastPath);
            }
        }
        for (; i < count; ++i)
        {
            planWavetableRead (bank, settings.scan, levelAt (start + i), cache.plan);
            out[start + i] = readPlannedWavetable (cache.plan, shaped[i], fastPath);
        }
    });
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
    const float* levels = bank.mipLevels[0][0].data();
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
        i = 0;
        if (chunk.planHolds)
        {
            // Only the phase shaping moves: the settled run's reads.
            readThroughPlan (movingPlan (bank, chunk.lanes, 0), fastPath, read, count, rewrap, wide, chunkOut);
            i = count;
        }
        else
        {
            if (wide)
            {
                const TableReadKernels& reads = tableReadKernels().taken();
                i = count & ~7;
                // Where only the frame weights move, the levels are mixed once over the taps' span.
                if (! (chunk.framesHold
                       && reads.readMovingFrameWeights (movingPlan (bank, chunk.lanes, 0), chunk.lanes.u, i, read, rewrap, fastPath, chunkOut)))
                    reads.readMoving (levels, chunk.lanes, 0, i, read, rewrap, fastPath, chunkOut);
            }
            const int fours = (count - i) & ~3;
            tableReadKernels()[InstructionLevel::baseline].readMoving (levels, chunk.lanes, i, fours, read, rewrap, fastPath, chunkOut);
            i += fours;
        }
        for (; i < count; ++i)
            chunkOut[i] = readPlannedWavetable (movingPlan (bank, chunk.lanes, i), read[i], fastPath);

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
