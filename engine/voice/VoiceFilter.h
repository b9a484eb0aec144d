#pragma once

#include "engine/dsp/ClampOrLow.h"
#include "engine/dsp/SameBits.h"
#include "engine/dsp/SvfStage.h"
#include "engine/voice/VoiceFilterDrive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vorn
{

/** What one step of a filter reads besides its stage constants, as its last preparation left it:
    the type weights times the level scale, the dry/wet amount, the drive gain and which stages run.
    No default values (a filter's own are zeroed with it), so that arrays of rows cost nothing until
    they are filled. */
struct VoiceFilterMix
{
    std::array<double, 6> scaledWeights; // type weights x levelScale
    float amount;
    float driveGain;
    float driveGainRootInverse; // 1 / sqrt(driveGain)
    bool driven;         // drive at or above 1e-5 dB
    bool secondLowpass;  // the 24 dB low-pass weight is heard
    bool secondHighpass; // the 24 dB high-pass weight is heard
};

/** Everything one step of a filter reads: the stage constants and the mix. */
struct VoiceFilterCoefficients
{
    SvfCoefficients mainStage;        // (g, k) of the main stage
    SvfCoefficients butterworthStage; // (g, sqrt 2) of the second low-pass and high-pass stages
    VoiceFilterMix mix;
};

/** One multimode filter of a voice: a state-variable main stage with optional second low-pass and
    high-pass stages, types crossfaded by smoothed weights, an input drive and a dry/wet amount.

    Types: 0 low-pass 12 dB/oct, 1 low-pass 24, 2 high-pass 12, 3 high-pass 24, 4 band-pass, 5 notch.
    The fields after `initialized` only remember values derived from the smoothed settings, so that
    the tangent, damping and drive gain are recomputed only when those settings move. */
struct VoiceFilter
{
    static constexpr int numTypes = 6;

    std::array<SvfStage, 3> stages {};
    std::array<float, numTypes> typeWeights { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    float amount = 0.0f;
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    bool initialized = false;
    int stepsSinceFlush = 0;

    // Derived-value caches (NaN keys: nothing cached yet).
    float warpedCutoff = std::numeric_limits<float>::quiet_NaN();
    double warpedRate = std::numeric_limits<double>::quiet_NaN();
    double piOverRate = 0.0;        // pi / warpedRate
    double warpedFrequency = 0.0;
    float dampedResonance = std::numeric_limits<float>::quiet_NaN();
    double damping = 0.0;
    double levelScale = 1.0;        // 1 / sqrt(q / sqrt 1/2): the level kept steady across resonance
    float gainDrive = std::numeric_limits<float>::quiet_NaN();
    float keyPitch = std::numeric_limits<float>::quiet_NaN();
    float keyTracking = std::numeric_limits<float>::quiet_NaN();
    float keyFactor = 1.0f;
    VoiceFilterCoefficients coefficients {};
    double mainStageFrequency = std::numeric_limits<double>::quiet_NaN();
    double mainStageDamping = std::numeric_limits<double>::quiet_NaN();
    double butterworthFrequency = std::numeric_limits<double>::quiet_NaN(); // worked out while a 24 dB type is heard

    // The inputs of the last preparation (as given, before clamping).
    struct PrepareInputs
    {
        float enable = 0.0f, mix = 0.0f, cutoff = 0.0f, resonance = 0.0f, drive = 0.0f, coefficient = 0.0f;
        int type = -1;
    };
    PrepareInputs lastInputs {};

    // Smoothing that has come to rest: the last glide, with these targets and this coefficient, left
    // every value unchanged bit for bit, so the next one with the same inputs would too and is skipped.
    bool settingsAtRest = false;
    bool cutoffAtRest = false;
    int restType = -1;
    float restDrive = 0.0f;
    float restResonance = 0.0f;
    float restAmount = 0.0f;
    float restCutoff = 0.0f;
    float restCoefficient = 0.0f;
    float restCutoffCoefficient = 0.0f;

    /** One sub-sample. enable and mix form the dry/wet target (enable x mix); cutoff in Hz, resonance
        0-1, drive in dB (0-24); rate is the sub-sample rate and coefficient the one-pole smoothing
        coefficient of the settings. Values that are not numbers are taken as the lowest setting. */
    float process (float input, float enable, int type, float cutoff, float resonance, float drive,
                   float mix, double rate, float coefficient) noexcept;

    /** process in three parts, so that a caller can interleave the steps of independent filters:
        prepare glides the settings and updates what is derived from them (false: the filter is off
        and passes its input unchanged, the rest is not called); driveStage is the stage input for a
        sample (the drive's tanh); finish runs the stages and mixes. process is exactly
        prepare, then finish (input, driveStage (input)). */
    bool prepare (float enable, int type, float cutoff, float resonance, float drive, float mix, double rate,
                  float coefficient) noexcept;

    /** What a preparation found: the filter is off (its stages at rest), has just been switched off
        and faded out (its stages are to be cleared before any further step), or is on. */
    enum class Preparation
    {
        off,
        switchedOff,
        on
    };

    /** How a preparation's inputs become the glides' targets (a value that is not a number is taken as
        the lowest), and when the filter is off. Every preparation path reads them from here. */
    static float amountTarget (float enable, float mix) noexcept { return clampOrLow (enable * mix, 0.0f, 1.0f); }
    static bool targetKeepsOn (float target) noexcept { return target >= 1.0e-8f; }
    static bool isOff (float target, float amount) noexcept { return ! targetKeepsOn (target) && amount < 1.0e-7f; }
    static float highestCutoff (double rate) noexcept { return (float) std::min (rate * 0.1125, 20000.0); }
    static float cutoffTarget (float cutoffIn, float highest) noexcept { return clampOrLow (cutoffIn, 20.0f, highest); }
    static int typeTarget (int type) noexcept { return std::clamp (type, 0, numTypes - 1); }
    static float resonanceTarget (float resonanceIn) noexcept { return clampOrLow (resonanceIn, 0.0f, 1.0f); }
    static float driveTarget (float driveIn) noexcept { return clampOrLow (driveIn, 0.0f, 24.0f); }

    /** prepare without clearing the stages of a filter that has just been switched off: prepare is
        prepareSettings, then stages cleared for switchedOff, true for on. A caller that prepares
        several sub-samples before it runs their steps clears them at that sub-sample itself. */
    Preparation prepareSettings (float enable, int type, float cutoff, float resonance, float drive, float mix,
                                 double rate, float coefficient, bool deferStageCoefficients = false) noexcept;

    /** One step of every settings glide toward its target (type clamped, cutoff c, resonance and drive
        clamped, target the dry/wet amount), and the mix derived from them: what prepareSettings does for
        a filter that is on, once its checks and clamps are done and the rate is the warped one. A caller
        whose next rows have the same inputs but the cutoff calls it row after row. */
    void glideSettings (int type, float c, float resonanceIn, float driveIn, float target, float coefficient) noexcept;

    /** The preparation of a filter that is on with every settings glide but the cutoff's at rest,
        given the inputs of its last preparation but for the cutoff: glides the cutoff alone, which
        is all that prepareSettings (..., true) would change then, and returns true. Otherwise false,
        changing nothing: the caller prepares the settings in full. */
    [[gnu::always_inline]] bool prepareCutoff (float enable, int type, float cutoffIn, float resonanceIn,
                                               float driveIn, float mix, double rate, float coefficient) noexcept
    {
        // At rest, the last preparation left the filter on, and its glide targets are these inputs clamped.
        if (! (settingsAtRest && type == lastInputs.type && sameBits (enable, lastInputs.enable)
               && sameBits (mix, lastInputs.mix) && sameBits (resonanceIn, lastInputs.resonance)
               && sameBits (driveIn, lastInputs.drive) && sameBits (coefficient, lastInputs.coefficient)
               && rate == warpedRate))
            return false;
        if (isOff (amountTarget (enable, mix), amount))
            return false;
        lastInputs.cutoff = cutoffIn;
        const float c = cutoffTarget (cutoffIn, highestCutoff (rate));
        if (! (cutoffAtRest && sameBits (c, restCutoff) && sameBits (coefficient, restCutoffCoefficient)))
            glideCutoff (c, coefficient);
        return true;
    }

    /** One step of the cutoff's glide toward target (already clamped), noting whether it has come to rest. */
    void glideCutoff (float target, float coefficient) noexcept
    {
        glideCutoff (cutoff, cutoffAtRest, restCutoff, restCutoffCoefficient, target, coefficient);
    }

    /** glideCutoff on the glide's state held elsewhere (a caller gliding over many rows keeps it in locals). */
    [[gnu::always_inline]] static void glideCutoff (float& cutoff, bool& atRest, float& restCutoff, float& restCoefficient,
                                                    float target, float coefficient) noexcept
    {
        const float cutoffBefore = cutoff;
        cutoff += (target - cutoff) * coefficient;
        atRest = sameBits (cutoff, cutoffBefore);
        restCutoff = target;
        restCoefficient = coefficient;
    }

    /** With deferStageCoefficients, a preparation that leaves the filter on does not work out the
        stage constants of the cutoff and damping (coefficients.mainStage and butterworthStage stay
        as they were): the caller works them out from stageWarpArgument() and damping, for several
        sub-samples together (stageCoefficientRows), and hands the last ones back with
        takeStageCoefficients before the filter is prepared or stepped without deferring again. */
    double stageWarpArgument() const noexcept { return piOverRate * (double) cutoff; }

    /** The stage constants of the current cutoff and damping: g = warpFrequency (stageWarpArgument()),
        main = SvfCoefficients::of (g, damping); and, when second is not null, those of the 24 dB
        stages as last worked out while they were heard (*secondFrequency, second). */
    void takeStageCoefficients (double g, const SvfCoefficients& main, const double* secondFrequency,
                                const SvfCoefficients* second) noexcept;

    [[gnu::always_inline]] float driveStage (float input) const noexcept { return driveStage (coefficients, input); }

    [[gnu::always_inline]] float finish (float input, float stageInput) noexcept
    {
        return finish (coefficients, input, stageInput);
    }

    /** driveStage and finish with the coefficients of an earlier preparation, so that a caller can
        prepare several sub-samples before it runs their steps. */
    [[gnu::always_inline]] static float driveStage (const VoiceFilterCoefficients& c, float input) noexcept
    {
        return c.mix.driven ? driveTanhFloat (c.mix.driveGain * input) * c.mix.driveGainRootInverse : input;
    }

    [[gnu::always_inline]] float finish (const VoiceFilterCoefficients& c, float input, float stageInput) noexcept
    {
        return finish (c.mainStage, c.butterworthStage, c.mix, input, stageInput);
    }

    /** finish with the stage constants and the mix held apart (rows keep them apart). */
    [[gnu::always_inline]] float finish (const SvfCoefficients& mainStage, const SvfCoefficients& butterworthStage,
                                         const VoiceFilterMix& mix, float input, float stageInput) noexcept
    {
        return finish (stages, stepsSinceFlush, mainStage, butterworthStage, mix, input, stageInput);
    }

    /** finish on stages and a flush count held elsewhere (a caller stepping many sub-samples keeps a
        filter's in locals, so that they stay in registers between the steps). */
    [[gnu::always_inline]] static float finish (std::array<SvfStage, 3>& stages, int& stepsSinceFlush,
                                                const SvfCoefficients& mainStage, const SvfCoefficients& butterworthStage,
                                                const VoiceFilterMix& mix, float input, float stageInput) noexcept
    {
        // Every 64th step the states that a decaying tail has made tiny are cleared (flushTiny).
        if (++stepsSinceFlush == 64)
        {
            stepsSinceFlush = 0;
            for (auto& stage : stages)
                stage.flushTiny();
        }
        const SvfSignals o1 = stages[0].step ((double) stageInput, mainStage);
        const double lp2 = mix.secondLowpass ? stages[1].step (o1.lowpass, butterworthStage).lowpass : 0.0;
        const double hp3 = mix.secondHighpass ? stages[2].step (o1.highpass, butterworthStage).highpass : 0.0;

        const auto& w = mix.scaledWeights;
        const double mixed = w[0] * o1.lowpass + w[1] * lp2 + w[2] * o1.highpass + w[3] * hp3
                           + w[4] * o1.bandpass + w[5] * (o1.lowpass + o1.highpass);
        const float y = std::clamp ((float) mixed, -16.0f, 16.0f);

        return input + (y - input) * mix.amount;
    }

    /** Takes every setting of other (glides, caches, coefficients), keeping its own stages and flush count.
        The stages are not copied at all (nor saved and put back), so that reading them next waits for no
        block copy. */
    void takeSettingsOf (const VoiceFilter& other) noexcept;

    /** The key-tracking factor exp2((pitch - 60) x tracking / 12), 1 for tracking 0, remembered for
        the last (pitch, tracking) pair. */
    float keyTrackingFactor (float pitch, float tracking) noexcept
    {
        if (tracking == 0.0f)
            return 1.0f;
        return pitch == keyPitch && tracking == keyTracking ? keyFactor : newKeyTrackingFactor (pitch, tracking);
    }

    /** keyTrackingFactor for a (pitch, tracking) pair other than the last, remembered. */
    float newKeyTrackingFactor (float pitch, float tracking) noexcept;
};

inline void VoiceFilter::takeSettingsOf (const VoiceFilter& other) noexcept
{
    static_assert (std::is_standard_layout_v<VoiceFilter> && std::is_trivially_copyable_v<VoiceFilter>);
    static_assert (offsetof (VoiceFilter, stages) == 0 && offsetof (VoiceFilter, typeWeights) == sizeof (stages));
    const int ownSteps = stepsSinceFlush;
    constexpr std::size_t settings = offsetof (VoiceFilter, typeWeights);
    std::memcpy (reinterpret_cast<unsigned char*> (this) + settings, reinterpret_cast<const unsigned char*> (&other) + settings,
                 sizeof (VoiceFilter) - settings);
    stepsSinceFlush = ownSteps;
}

/** The damping of the second low-pass and high-pass stages (sqrt 2: Butterworth with the main stage). */
inline constexpr double butterworthDamping = 1.41421356;

/** The stage constants of n sub-samples' rows: frequencies[i] = warpFrequency (arguments[i]),
    mainStages[i] = SvfCoefficients::of (frequencies[i], dampings[i]) and butterworthStages[i]
    = SvfCoefficients::of (frequencies[i], butterworthDamping), bit for bit; a register of rows at
    a time (VoiceFilterKernels). */
void stageCoefficientRows (const double* arguments, const double* dampings, int n, double* frequencies,
                           SvfCoefficients* mainStages, SvfCoefficients* butterworthStages) noexcept;

/** tan(x) by its Taylor series up to x^9: relative error below 3e-7 for the angles of audio cutoffs
    (0 <= x <= pi x 0.1125, the highest cutoff the filter allows), odd, NaN stays NaN. */
double warpFrequency (double x) noexcept;

} // namespace vorn
