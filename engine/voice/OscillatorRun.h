#pragma once

#include "engine/banks/Bank.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/MipCache.h"

#include <cstdint>

namespace vorn
{

/** shapeOscillator over a run of n read phases whose shaping values (group), frequency and rate stay
    the same for the whole run, the oscillator's settled case: out[i] is what shapeOscillator (bank,
    group, phases[i], frequency, rate, fastPath, &cache, &bendCache) gives, in order, leaving cache
    and bendCache as those calls would (a zero may come out with the other sign). The mip level, read
    plan, bend exponent and asymmetry slopes are settled once for the run; the phase shaping and reads
    take the lanes of the instruction level taken (instructionLevel()): the same values from baseline
    and avx2, and with fused multiply-adds in the shaping and fold from avx2Fma on (a shaped phase
    within 1e-14 of the others'). n may be any count from 0 up. */
void shapeOscillatorRun (const Bank& bank, const float* group, const double* phases, int n, double frequency,
                         double rate, bool fastPath, MipCache& cache, BendExponentCache& bendCache, float* out) noexcept;

/** shapeOscillatorRun for a run whose frequency moves from sub-sample to sub-sample (a glide, a
    modulated pitch): frequencies[i] is sub-sample i's, so out[i] is what shapeOscillator (bank, group,
    phases[i], frequencies[i], rate, fastPath, &cache, &bendCache) gives, in order (from avx2 on with
    the moving reads' fixed-point taps, a weight within a float step). The phase shaping runs
    vectorised as in shapeOscillatorRun; the mip levels and read plans are settled in lanes and each
    sub-sample is read through its own plan, as shapeOscillatorRunMoving reads. */
void shapeOscillatorRunAtFrequencies (const Bank& bank, const float* group, const double* phases, const double* frequencies,
                                      int n, double rate, bool fastPath, MipCache& cache, BendExponentCache& bendCache,
                                      float* out) noexcept;

/** shapeOscillatorRun for a run whose shaping values move from sub-sample to sub-sample (a route
    moving the scan, bend, asymmetry, sync, fold or phase distortion): sub-sample i's values are the
    six from groups + i x stride, and its frequency frequencies[i] (frequencies[0] for all when
    frequencyHolds), so out[i] is what shapeOscillator (bank, groups + i x stride, phases[i], frequency,
    rate, fastPath, &cache, &bendCache) gives, in order, leaving cache and bendCache as those calls
    would. The caches and read plans are settled sub-sample by sub-sample; the phase shaping and the
    table reads run in the lanes of the instruction level taken (instructionLevel()), each lane with
    its own settings and through its own plan. */
void shapeOscillatorRunMoving (const Bank& bank, const float* groups, int stride, const double* phases,
                               const double* frequencies, bool frequencyHolds, int n, double rate, bool fastPath,
                               MipCache& cache, BendExponentCache& bendCache, float* out) noexcept;

struct MovingChunk;

/** An oscillator's six shaping values over a run as columns: sub-sample i's k-th value (scan, bend,
    asymmetry, sync, fold, phase distortion) at values[k][i x strides[k]], a stride of 0 holding it.
    kept (may be null) is where the moving run keeps its settled chunk, so that a later run with the
    same values takes its shaping constants instead of settling them again. */
struct ShapingColumns
{
    const float* values[6] {};
    int strides[6] {};
    MovingChunk* kept = nullptr;
    // Columns given the same nonzero stamp hold the same values bit for bit (0: unknown).
    std::uint64_t stamp = 0;
};

/** The columns of rows of six values stride floats apart (sub-sample i's at groups + i x stride). */
ShapingColumns shapingColumnsOfRows (const float* groups, int stride) noexcept;

/** shapeOscillatorRunMoving with sub-sample i's values taken from columns. */
void shapeOscillatorRunMoving (const Bank& bank, const ShapingColumns& columns, const double* phases,
                               const double* frequencies, bool frequencyHolds, int n, double rate, bool fastPath,
                               MipCache& cache, BendExponentCache& bendCache, float* out) noexcept;

} // namespace vorn
