/*
 * Runs one voice filter's control side: settings are turned into targets, glided sample by sample,
 * and converted into stage coefficients that the drive and filter stages then use. Each derived
 * value is kept beside the input it came from, so costly steps such as divisions, roots and
 * exponentials run only when that input has moved. Preparation has to come before the signal
 * stages. A caller may defer the stage coefficients and hand them in afterwards through
 * takeStageCoefficients.
 */
#include "engine/voice/VoiceFilter.h"

#include "engine/dsp/ClampOrLow.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/MathConstants.h"
#include "engine/voice/VoiceFilterKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn
{


// Taylor series of tan (x) up to x^9, in Horner form. At x = 0.5 it gives about 0.54630, as tan
// does. Towards pi / 2 it falls below tan but stays finite.
double warpFrequency (double x) noexcept
{
    const double x2 = x * x;
    return x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * (62.0 / 2835.0)))));
}

// Stores the pitch and tracking the factor belongs to along with the factor. Pitch 60 gives 1 at
// any finite tracking; pitch 72 with tracking 1 is one octave, so 2.
float VoiceFilter::newKeyTrackingFactor (float pitch, float tracking) noexcept
{
    keyPitch = pitch;
    keyTracking = tracking;
    // A pitch and tracking in range give an exponent of a few octaves, well inside the polynomial's.
    const float octaves = (pitch - 60.0f) * tracking / 12.0f;
    // A NaN exponent fails the comparison too, so it goes to std::exp2 with the huge ones and
    // never reaches the polynomial.
    keyFactor = std::abs (octaves) < 1000.0f ? (float) exp2Polynomial ((double) octaves) : std::exp2 (octaves);
    return keyFactor;
}

// Clears the stage memory only on the call that switches the filter off, so later off calls write
// nothing there and the next start has no old ringing.
bool VoiceFilter::prepare (float enable, int type, float cutoffIn, float resonanceIn, float driveIn, float mix,
                          double rate, float coefficient) noexcept
{
    const Preparation p = prepareSettings (enable, type, cutoffIn, resonanceIn, driveIn, mix, rate, coefficient);
    if (p == Preparation::switchedOff)
        stages = {};
    return p == Preparation::on;
}

VoiceFilter::Preparation VoiceFilter::prepareSettings (float enable, int type, float cutoffIn, float resonanceIn,
                                                       float driveIn, float mix, double rate, float coefficient,
                                                       bool deferStageCoefficients) noexcept
{
    // At rest with the very inputs of the last preparation that left the filter on: nothing would change.
    if (settingsAtRest && cutoffAtRest && type == lastInputs.type && sameBits (enable, lastInputs.enable)
        && sameBits (mix, lastInputs.mix) && sameBits (cutoffIn, lastInputs.cutoff)
        && sameBits (resonanceIn, lastInputs.resonance) && sameBits (driveIn, lastInputs.drive)
        && sameBits (coefficient, lastInputs.coefficient) && rate == warpedRate)
        return Preparation::on;
    // Must be stored before type, resonance and drive are overwritten by their targets below,
    // because the shortcut above compares raw inputs.
    lastInputs = { enable, mix, cutoffIn, resonanceIn, driveIn, coefficient, type };

    const float target = amountTarget (enable, mix);

    if (isOff (target, amount))
    {
        // Only the first off call after an on period reports switchedOff. Clearing settingsAtRest
        // keeps the shortcut above from answering "on" for a filter that is off.
        const bool wasOn = initialized;
        initialized = false;
        amount = 0.0f;
        settingsAtRest = false;
        return wasOn ? Preparation::switchedOff : Preparation::off;
    }

    type = typeTarget (type);
    const float c = cutoffTarget (cutoffIn, highestCutoff (rate));
    resonanceIn = resonanceTarget (resonanceIn);
    driveIn = driveTarget (driveIn);

    if (! initialized)
    {
        // A filter just switched on starts at its targets instead of sweeping from stale values.
        // The amount is not set here, so it still glides in from the zero that switching off left.
        cutoff = c;
        typeWeights = {};
        typeWeights[(size_t) type] = 1.0f;
        resonance = resonanceIn;
        drive = driveIn;
        initialized = true;
        settingsAtRest = false;
        cutoffAtRest = false;
    }

    if (rate != warpedRate)
    {
        warpedRate = rate;
        piOverRate = pi / rate;
        // NaN is unequal to every cutoff, so the next comparison is sure to warp again with the
        // new rate.
        warpedCutoff = std::numeric_limits<float>::quiet_NaN();
    }
    glideSettings (type, c, resonanceIn, driveIn, target, coefficient);
    if (! deferStageCoefficients)
    {
        if (cutoff != warpedCutoff)
        {
            warpedCutoff = cutoff;
            warpedFrequency = warpFrequency (piOverRate * (double) cutoff);
        }
        const double g = warpedFrequency;
        if (g != mainStageFrequency || damping != mainStageDamping)
        {
            mainStageFrequency = g;
            mainStageDamping = damping;
            coefficients.mainStage = SvfCoefficients::of (g, damping);
        }
        // The second stage is computed only while type 1 or 3 has audible weight. It remembers its
        // own frequency, so coefficients that went stale meanwhile are refreshed once a weight
        // rises again.
        if ((typeWeights[1] > 1.0e-7f || typeWeights[3] > 1.0e-7f) && g != butterworthFrequency)
        {
            butterworthFrequency = g;
            coefficients.butterworthStage = SvfCoefficients::of (g, butterworthDamping);
        }
    }
    return Preparation::on;
}

void VoiceFilter::glideSettings (int type, float c, float resonanceIn, float driveIn, float target,
                                 float coefficient) noexcept
{
    // The glides (x += (t - x) c), skipped while at rest for the same targets and coefficient.
    bool weightsMoved = false;
    if (! (settingsAtRest && type == restType && sameBits (driveIn, restDrive) && sameBits (resonanceIn, restResonance)
           && sameBits (target, restAmount) && sameBits (coefficient, restCoefficient)))
    {
        // Whether a glide moved its value: the bits that differ, gathered without a branch per value.
        std::uint32_t moved = 0;
        const auto glide = [&moved, coefficient] (float& x, float to)
        {
            // From 0 towards 1 with coefficient 0.25 this gives 0.25, then 0.4375. Once the step
            // is too small to change the float, the bits stay equal and the value counts as at
            // rest, even if slightly short of its target.
            const float next = x + (to - x) * coefficient;
            std::uint32_t before, after;
            std::memcpy (&before, &x, sizeof (float));
            std::memcpy (&after, &next, sizeof (float));
            moved |= before ^ after;
            x = next;
        };
        glide (drive, driveIn);
        glide (resonance, resonanceIn);
        glide (amount, target);
        // Type changes crossfade: with coefficient 0.25 the old type goes from 1 to 0.75 while the
        // new one goes from 0 to 0.25.
        for (int i = 0; i < numTypes; ++i)
            glide (typeWeights[(size_t) i], i == type ? 1.0f : 0.0f);
        settingsAtRest = moved == 0;
        weightsMoved = true;
        restType = type;
        restDrive = driveIn;
        restResonance = resonanceIn;
        restAmount = target;
        restCoefficient = coefficient;
    }
    // The cutoff has its own rest state, so a moving cutoff does not set the other glides going
    // again.
    if (! (cutoffAtRest && sameBits (c, restCutoff) && sameBits (coefficient, restCutoffCoefficient)))
        glideCutoff (c, coefficient);

    bool levelMoved = false;
    if (resonance != dampedResonance)
    {
        dampedResonance = resonance;
        // Resonance 0 gives q of about 0.707, damping 1.414 and level 1; resonance 1 gives q of
        // about 8, damping 0.125 and level 0.297, which lowers the output as the peak grows.
        const double q = (double) resonance * 7.29289322 + 0.70710678;
        damping = 1.0 / q;
        levelScale = 1.0 / std::sqrt (q / 0.70710678);
        levelMoved = true;
    }
    if (levelMoved || weightsMoved)
        for (size_t i = 0; i < (size_t) numTypes; ++i)
            coefficients.mix.scaledWeights[i] = (double) typeWeights[i] * levelScale;
    // A drive of 6.0206 gives gain 2 and inverse root 0.707. Below the threshold the old gain
    // stays, and the driven flag set below is false.
    if (drive >= 1.0e-5f && drive != gainDrive)
    {
        gainDrive = drive;
        coefficients.mix.driveGain = std::exp2 (drive / 6.0206f);
        coefficients.mix.driveGainRootInverse = 1.0f / std::sqrt (coefficients.mix.driveGain);
    }
    coefficients.mix.amount = amount;
    coefficients.mix.driven = drive >= 1.0e-5f;
    coefficients.mix.secondLowpass = typeWeights[1] > 1.0e-7f;
    coefficients.mix.secondHighpass = typeWeights[3] > 1.0e-7f;
}

// Completes a deferred prepareSettings and has to run before the cutoff or damping moves again,
// since it records the current ones as those the coefficients belong to. If second is null the
// second stage keeps its old pair; otherwise secondFrequency must be valid too.
void VoiceFilter::takeStageCoefficients (double g, const SvfCoefficients& main, const double* secondFrequency,
                                         const SvfCoefficients* second) noexcept
{
    warpedCutoff = cutoff;
    warpedFrequency = g;
    mainStageFrequency = g;
    mainStageDamping = damping;
    coefficients.mainStage = main;
    if (second != nullptr)
    {
        butterworthFrequency = *secondFrequency;
        coefficients.butterworthStage = *second;
    }
}

void stageCoefficientRows (const double* arguments, const double* dampings, int n, double* frequencies,
                           SvfCoefficients* mainStages, SvfCoefficients* butterworthStages) noexcept
{
    voiceFilterKernels.taken().stageCoefficientRows (arguments, dampings, n, frequencies, mainStages, butterworthStages);
}

float VoiceFilter::process (float input, float enable, int type, float cutoffIn, float resonanceIn,
                            float driveIn, float mix, double rate, float coefficient) noexcept
{
    // An off filter passes the input through unchanged; otherwise finish receives both the dry
    // input and the driven signal.
    if (! prepare (enable, type, cutoffIn, resonanceIn, driveIn, mix, rate, coefficient))
        return input;
    return finish (input, driveStage (input));
}

} // namespace vorn
