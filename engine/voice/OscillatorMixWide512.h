#pragma once

#include <cstdint>

namespace vorn
{

// The float passes of an oscillator run (the extra oscillators' offers and mix, the run's output mix,
// the modulators' cycle means) sixteen sub-samples per instruction (AVX-512 F/DQ/BW/VL): each lane the
// scalar expression's multiplies, adds and subtracts in its order, none fused, so the same bits as the
// four-lane passes they stand for. A count that is no multiple of 16 takes its last lanes through masked loads and
// stores. Only at the avx512 instruction level.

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

/** One extra oscillator's part of a run of n sub-samples (at most 64): for each i, where toA (toB) is
    given, pmInto[i] = x[i] on[i] pm[i] and fmInto[i] = (x[i] - before[i]) on[i] fm[i]; and
    mix[i] = (first ? 0 : mix[i]) + x[i] on[i] level[i]. The bits of every value of A's phase and
    frequency offers and B's are ORed into bits[0], bits[1], bits[2] and bits[3]. */
void offerAndMixSixteen (const float* x, const float* before, MixSetting on, MixSetting level, const ExtraOffer* toA,
                         const ExtraOffer* toB, bool first, float* mix, int n, std::uint32_t* bits) noexcept;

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

/** For each of n sub-samples (at most 64): ring (vA vB ringLevel) + (1 - ring) (levelA vA + levelB vB)
    + sub + noise noiseLevel + extraMix, into out. */
void mixOscillatorsSixteen (const OscillatorMixRun& run, int n, float* out) noexcept;

/** A modulator's running cycle mean over a run (trackCycleMeanRun): x[i] the samples, bit i of ends set
    where a cycle ends; before, where given, gets the mean before each sub-sample. Each stretch between
    cycle ends is summed as sumAsDoubles sums it (eight lanes, folded in its order, then the values
    left over one by one), in the same pass as its means before. Returns whether every mean of the run
    is below 1e30 in magnitude and, where samplesBounded, every sample too (allBelowMagnitude). */
bool trackCycleMeanRunSixteen (const float* x, std::uint64_t ends, int n, double& sum, std::int32_t& count, float& mean,
                               float* before, bool samplesBounded) noexcept;

} // namespace vorn
