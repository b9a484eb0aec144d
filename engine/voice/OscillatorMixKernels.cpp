/*
 * Gives the plain, one-sub-sample-at-a-time forms of the oscillator run's float passes and builds
 * the table that holds a set of kernels for each instruction level. The lane versions come from
 * the included .inc, compiled once per level into its own namespace, and the macro at the end
 * gathers each namespace's functions into one entry. The scalar forms fix the order of operations
 * that the lane versions must reproduce bit for bit, so a change to an expression here has to be
 * made there too.
 */
#include "engine/voice/OscillatorMixKernels.h"

#include "engine/dsp/FloatRunSum.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/CycleMeanStretches.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{
namespace
{
bool moves (const MixSetting& s) noexcept { return s.row != nullptr; }

// Whether any setting of an offer and mix moves (else every lane takes its first value).
bool settingsMove (const MixSetting& on, const MixSetting& level, const ExtraOffer* toA, const ExtraOffer* toB) noexcept
{
    return moves (on) || moves (level) || (toA != nullptr && (moves (toA->pm) || moves (toA->fm)))
        || (toB != nullptr && (moves (toB->pm) || moves (toB->fm)));
}

bool mixSettingsMove (const OscillatorMixRun& run) noexcept
{
    return moves (run.levelA) || moves (run.levelB) || moves (run.ring) || moves (run.ringLevel) || moves (run.noiseLevel);
}

#define VORN_LANE_KERNELS "engine/voice/OscillatorMixKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"

// The scalar forms, one sub-sample at a time.
float valueAt (const MixSetting& s, int i) noexcept { return s.row != nullptr ? s.row[i] : s.first; }

// Copies the bytes because reading a float through an integer pointer breaks the aliasing rules.
// 1.0f gives 0x3f800000, and -0.0f gives 0x80000000, so a negative zero still counts as a set bit.
std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

void offerAndMixScalar (const float* x, const float* before, MixSetting on, MixSetting level, const ExtraOffer* toA, const ExtraOffer* toB,
                        bool first, float* mix, int n, std::uint32_t* bits) noexcept
{
    const auto offer = [&] (const ExtraOffer& to, int i, std::uint32_t* offerBits) noexcept
    {
        to.pmInto[i] = x[i] * valueAt (on, i) * valueAt (to.pm, i);
        to.fmInto[i] = (x[i] - before[i]) * valueAt (on, i) * valueAt (to.fm, i);
        // Only ORs, never clears: bits must hold zeros beforehand if they are to tell about this
        // run alone.
        offerBits[0] |= bitsOf (to.pmInto[i]);
        offerBits[1] |= bitsOf (to.fmInto[i]);
    };
    for (int i = 0; i < n; ++i)
    {
        if (toA != nullptr)
            offer (*toA, i, bits);
        if (toB != nullptr)
            offer (*toB, i, bits + 2);
        // On the first oscillator the old mix is not read, so the buffer needs no clearing.
        mix[i] = (first ? 0.0f : mix[i]) + x[i] * valueAt (on, i) * valueAt (level, i);
    }
}

void mixOscillatorsScalar (const OscillatorMixRun& run, int n, float* out) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float va = run.vA[i], vb = run.vB[i], r = valueAt (run.ring, i);
        const float ringProduct = va * vb * valueAt (run.ringLevel, i);
        const float oscillatorMix = valueAt (run.levelA, i) * va + valueAt (run.levelB, i) * vb;
        // A crossfade: r = 0.25 takes a quarter of the ring product and three quarters of the
        // plain mix. Both sides are computed even at r = 0, so an infinite product still spoils
        // the output.
        out[i] = r * ringProduct + (1.0f - r) * oscillatorMix + run.sub[i] + run.noise[i] * valueAt (run.noiseLevel, i) + run.extraMix[i];
    }
}

bool trackCycleMeansScalar (const float* x, std::uint64_t ends, int n, double& sum, std::int32_t& count, float& mean, float* before,
                            bool samplesBounded) noexcept
{
    const bool bounded = trackCycleMeanStretches (
        x, ends, n, sum, count, mean,
        [before] (int first, int length, float held) noexcept
        {
            if (before != nullptr)
                for (int i = 0; i < length; ++i)
                    before[first + i] = held;
        },
        sumAsDoubles);
    // The sample scan is skipped once a mean is out of bounds; sum, count and mean have been
    // updated by then either way.
    return bounded && (! samplesBounded || allBelowMagnitude (x, n, 1.0e30f));
}

void subAtLevelScalar (float* sub, MixSetting level, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        sub[i] = valueAt (level, i) != 0.0f ? sub[i] * valueAt (level, i) : 0.0f;
}

void linearFMStepsScalar (const float* x, const float* meanBefore, MixSetting fm, const float* extraFM, const double* frequency,
                          double unitStep, double rate, int n, double* steps) noexcept
{
    for (int i = 0; i < n; ++i)
        steps[i] = ((double) ((x[i] - meanBefore[i]) * valueAt (fm, i)) + 1.0 + (double) extraFM[i])
                 * (frequency != nullptr ? frequency[i] / rate : unitStep);
}
} // namespace

// Entries are positional and must follow the field order of OscillatorMixKernels.
const OscillatorMixKernels scalarOscillatorMix { offerAndMixScalar, mixOscillatorsScalar, trackCycleMeansScalar, sumAsDoubles, subAtLevelScalar,
                                                 linearFMStepsScalar };

#define VORN_MIX_KERNELS(ns) OscillatorMixKernels { ns::offerAndMix, ns::mixOscillators, ns::trackCycleMeans, ns::sumAsDoubles, ns::subAtLevel, ns::linearFMSteps }
const KernelsByLevel<OscillatorMixKernels> oscillatorMixKernels VORN_EACH_LEVEL (VORN_MIX_KERNELS, scalarOscillatorMix);
#undef VORN_MIX_KERNELS

} // namespace vorn
