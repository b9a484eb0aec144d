#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/effects/FixedDelayTap.h"
#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cstdint>
#include <limits>

namespace vorn
{

/** The global stereo effects after the mixed engine layers: distortion, a modulation effect (chorus,
    flanger or phaser), a stereo delay and a reverb, in that order.

    Every effect fades in and out through a smoothed enable weight and every mode change crossfades
    through smoothed mode weights (10 ms one-poles), so switching never clicks. The delay and the reverb
    keep running after they are switched off until their tails have died away; delayActive and
    reverbActive say that they are still running (the host tail length follows them).

    Storage: the delay lines are sized by prepare on the message thread, for rates up to 768 kHz;
    process and reset never allocate. Audio thread only apart from construction and prepare. */
class FxChain
{
public:
    /** One stereo output sample. */
    struct Output
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    static constexpr double maximumSampleRate = 768000.0;
    static constexpr std::array<double, 8> tankTimes { 0.0297, 0.0371, 0.0411, 0.0437, 0.0531, 0.0617, 0.0713, 0.0799 };
    static constexpr std::array<double, 4> diffuserTimes { 0.0047, 0.0073, 0.0113, 0.0137 };

    /** 48 kHz defaults, parameter defaults, no line storage. */
    FxChain() noexcept;

    /** Sizes the lines for rate and starts from the parameter values (343 of them, by index; the
        defaults when null), then resets. A rate outside 8000-768000 Hz or not finite is taken as 48000. Message thread, never
        while a block runs. */
    void prepare (double rate, const float* parameterValues);

    /** Silences the chain without freeing or clearing storage: lines emptied, filter, feedback and
        phase states zeroed, effects faded out, tails stopped, mode weights set to the current modes. */
    void reset() noexcept;

    /** One stereo sample through the chain. in holds the 343 current (route-modulated) parameter values
        of the main engine layer; tempo is the host tempo in BPM. Input samples that are not finite
        enter as 0 and output samples that are not finite leave as 0. With every effect switched off,
        faded out and without a tail, the input is returned unchanged. Audio thread. */
    Output process (float left, float right, const float* in, double tempo) noexcept;

    /** n stereo samples (left[i], right[i]) through the chain in place, all with the same parameter
        values in and tempo: bit for bit what n calls of the one-sample process give. Where the chain is
        settled (no glide moves) each effect takes the whole stretch in one loop with its parameters
        read once; while something glides it goes sample by sample. Audio thread. */
    void process (float* left, float* right, int n, const float* in, double tempo) noexcept;

    /** Whether process, given the same parameter values in, returns its input (made finite) and
        changes nothing: every effect switched off, faded out and without a tail. */
    bool passesThrough (const float* in) const noexcept;

    double sampleRate = 48000.0;
    double modPhase = 0.0;
    float smoothing = 0.001f;
    float delaySeconds = 0.375f;
    std::array<float, parameterCount> values {};
    std::array<DelayLine, 2> chorusLines, flangerLines, delayLines, preDelayLines;
    std::array<DelayLine, 8> tankLines;
    std::array<DelayLine, 8> diffuserLines; // 0-3 left, 4-7 right
    std::array<float, 2> distortionHistory {}, toneState {}, chorusFeedback {}, flangerFeedback {},
        phaserFeedback {}, delayLowState {}, delayHighState {};
    std::array<std::array<float, 6>, 2> phaserStages {};
    std::array<float, 8> tankDamping {};
    std::array<float, 3> distortionModeWeights { 1.0f, 0.0f, 0.0f };
    std::array<float, 3> modFxModeWeights { 1.0f, 0.0f, 0.0f };
    std::array<float, 4> enableWeights {}; // distortion, modulation effect, delay, reverb
    std::int32_t delaySilence = 0;
    std::int32_t reverbSilence = 0;
    bool delayActive = false;
    bool reverbActive = false;

    // The effect parameters' glides at rest: the inputs of the last glide, which left every value at
    // its target. The same inputs again would change nothing, so the glide is skipped.
    static constexpr int firstFxParameter = param::distOn;
    static constexpr int lastFxParameter = param::verbMix; // the chain reads no parameter outside these
    static constexpr int fxParameterCount = lastFxParameter - firstFxParameter + 1;
    std::array<float, fxParameterCount> restingInputs {};
    bool valuesAtRest = false;
    std::int32_t samplesSinceFlush = 0;
    static constexpr int flushInterval = 64;

private:
    // How many quiet samples a switched-off delay or reverb keeps sounding before its tail ends.
    std::int32_t delaySilenceLimit() const noexcept { return (std::int32_t) (sampleRate * 8.1); }
    std::int32_t reverbSilenceLimit() const noexcept { return (std::int32_t) (sampleRate * 0.5); }

    // Counts a quiet sample toward a tail's end (saturating instead of overflowing when an effect
    // stays on over silence for hours), or starts the count again; true where the effect is switched
    // off (weight 0) and the count has passed limit.
    static bool tailEnds (std::int32_t& silence, bool quiet, float weight, std::int32_t limit) noexcept
    {
        if (! quiet)
            silence = 0;
        else if (silence < std::numeric_limits<std::int32_t>::max())
            ++silence;
        return weight == 0.0f && silence > limit;
    }
    // Each effect over n samples in place with parameters that hold for all of them (n = 1 on the
    // sample-by-sample path). What n single samples give, as long as no glide of that effect moves;
    // the mode weights and the delay time glide once per call.
    void processDistortion (float* left, float* right, int n, const float* in) noexcept;
    void processModulation (float* left, float* right, int n, const float* in, double tempo) noexcept;
    void processDelay (float* left, float* right, int n, const float* in, double tempo) noexcept;
    void processReverb (float* left, float* right, int n) noexcept;

    /** Whether one more sample with in and tempo would leave every glide where it is: the parameter
        values at rest on these inputs, the enable, mode and delay-time weights at their targets. */
    bool settled (const float* in, double tempo) const noexcept;

    /** The delay time in seconds that the delay glides toward. */
    float delayTimeTarget (const float* in, double tempo) const noexcept;

    /** Clears the filter and feedback states that a decaying tail has made tiny (flushTiny); process
        does it every flushInterval-th sample, and every line write stores flushTiny of its value. */
    void flushTinyStates() noexcept;

    /** Forgets every cached coefficient (after a rate change). */
    void invalidateCoefficients() noexcept;

    // Coefficients derived from slowly moving smoothed values, recomputed only when their inputs change
    // (keys start as NaN, which never compares equal). Same results as computing them every sample.
    float distortionDriveKey = 0.0f, distortionToneKey = 0.0f;
    double distortionGain = 1.0, distortionMakeUp = 1.0;
    float distortionToneCoefficient = 0.0f;
    float delayLowKey = 0.0f, delayHighKey = 0.0f;
    float delayLowCoefficient = 0.0f, delayHighCoefficient = 0.0f;
    float reverbDampingKey = 0.0f, reverbScaleKey = 0.0f, reverbDecayKey = 0.0f;
    float reverbDampingCoefficient = 0.0f;
    std::array<float, 8> tankGains {};
    std::array<double, 8> tankDelays {};     // in samples, for reverbScaleKey
    std::array<double, 8> diffuserDelays {}; // in samples, 0-3 left, 4-7 right
    std::array<FixedDelayTap, 8> tankTaps {}, diffuserTaps {}; // the reads at those delays
    int reverbReadAhead = 1; // how many samples those reads can be taken ahead of the lines' writes

    // The antiderivative of each distortion mode at distortionHistory, per channel, kept from the
    // previous sample while that mode was running (bit m of distortionAntiderivativeKnown).
    std::array<std::array<double, 3>, 2> distortionAntiderivatives {};
    std::array<unsigned, 2> distortionAntiderivativeKnown {};
};

/** One step of the chain's 10 ms smoothing: value moves toward target by coefficient, and takes the
    target once a step no longer changes the float. Without that last step a glide stalls short of its
    target (by up to 1.4e-5 of a weight, or milliseconds of a long delay time at high rates). */
inline void fxGlide (float& value, float target, float coefficient) noexcept
{
    const float next = value + (target - value) * coefficient;
    value = next == value ? target : next;
}

/** The value the chain glides toward for parameter index given v: v limited to the parameter's range,
    its default when v is not finite. */
float fxSanitisedValue (int index, float v) noexcept;

/** A mode or clock code: v truncated toward zero and limited to lo..hi; a value that is not finite
    gives lo. */
int fxCode (float v, int lo, int hi) noexcept;

} // namespace vorn
