#pragma once

#include "engine/dsp/lanes/KernelsByLevel.h"

#include <cstdint>

namespace vorn
{

// The float passes of an oscillator run (the extra oscillators' offers and mix, the run's output mix,
// the modulators' cycle means), written once over the lanes (OscillatorMixKernels.inc) and compiled at
// each instruction level: each lane takes the scalar expression's multiplies, adds and subtracts in its
// order, none fused, so every level gives the scalar forms' bits. A count that is no multiple of the
// lane count takes its last lanes through partial loads and stores.

/** One amount or level over a run: sub-sample i's at row[i] where row is given, else first throughout. */
struct MixSetting
{
    const float* row = nullptr;
    float first = 0.0f;
};

/** What an extra oscillator offers A or B: its phase modulation at the amount pm into pmInto, its
    frequency modulation at the amount fm into fmInto. */
struct ExtraOffer
{
    MixSetting pm, fm;
    float* pmInto = nullptr;
    float* fmInto = nullptr;
};

/** The run's output: the oscillators' samples vA and vB at their levels, ring modulated at ring (the
    product at ringLevel), with the sub sine, the noise at its level and the extra oscillators' mix. */
struct OscillatorMixRun
{
    const float* vA = nullptr;
    const float* vB = nullptr;
    MixSetting levelA, levelB, ring, ringLevel, noiseLevel;
    const float* sub = nullptr;
    const float* noise = nullptr;
    const float* extraMix = nullptr;
};

/** The mix kernels of one instruction level.
    - offerAndMix: one extra oscillator's part of a run of n sub-samples (at most 64): for each i, where
      toA (toB) is given, pmInto[i] = x[i] on[i] pm[i] and fmInto[i] = (x[i] - before[i]) on[i] fm[i];
      and mix[i] = (first ? 0 : mix[i]) + x[i] on[i] level[i]. The bits of every value of A's phase and
      frequency offers and B's are ORed into bits[0], bits[1], bits[2] and bits[3].
    - mixOscillators: for each of n sub-samples, ring (vA vB ringLevel) + (1 - ring) (levelA vA +
      levelB vB) + sub + noise noiseLevel + extraMix, into out.
    - trackCycleMeans: a modulator's running cycle mean over a run (x the samples, bit i of ends set
      where a cycle ends; before, where given, gets the mean before each sub-sample), each stretch
      between cycle ends summed as sumAsDoubles sums it. Returns whether every mean of the run is below
      1e30 in magnitude and, where samplesBounded, every sample too.
    - sumAsDoubles: sumAsDoubles (FloatRunSum.h), the same lanes in the same order.
    - subAtLevel: the sub sine at its level, sub[i] = level[i] != 0 ? sub[i] level[i] : +0.
    - linearFMSteps: the linearly modulated oscillator's steps, steps[i] = ((double) ((x[i] -
      meanBefore[i]) fm[i]) + 1 + (double) extraFM[i]) x (frequency[i] / rate where frequency is
      given, else unitStep). */
struct OscillatorMixKernels
{
    void (*offerAndMix) (const float* x, const float* before, MixSetting on, MixSetting level, const ExtraOffer* toA,
                         const ExtraOffer* toB, bool first, float* mix, int n, std::uint32_t* bits) noexcept;
    void (*mixOscillators) (const OscillatorMixRun& run, int n, float* out) noexcept;
    bool (*trackCycleMeans) (const float* x, std::uint64_t ends, int n, double& sum, std::int32_t& count, float& mean,
                             float* before, bool samplesBounded) noexcept;
    double (*sumAsDoubles) (const float* x, int n) noexcept;
    void (*subAtLevel) (float* sub, MixSetting level, int n) noexcept;
    void (*linearFMSteps) (const float* x, const float* meanBefore, MixSetting fm, const float* extraFM, const double* frequency,
                           double unitStep, double rate, int n, double* steps) noexcept;
};

/** The mix kernels of every level; oscillatorMixKernels.taken() those of the level the engine runs at. */
extern const KernelsByLevel<OscillatorMixKernels> oscillatorMixKernels;

/** The scalar forms the kernels stand for (the table's entries where no lanes are built). */
extern const OscillatorMixKernels scalarOscillatorMix;

} // namespace vorn
