/*
 * Sets up and clears the state that the effect stages share, and limits incoming parameter values.
 * prepare has to come before audio: it stores the rate and the starting values, sizes the lines,
 * drops the cached coefficients and ends in reset. reset takes the mode weights from the stored
 * values, so these must be in place first. The one-sample process runs the block version on a
 * stretch of one.
 */
#include "engine/effects/FxChain.h"

#include "engine/effects/FlushTiny.h"
#include "engine/parameters/ParameterCode.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vorn
{

float fxSanitisedValue (int index, float v) noexcept
{
    const auto& info = parameterTable[(size_t) index];
    // Tested before the limits because NaN compares false with both and would pass through them.
    // An infinity gives the default too, not the nearer limit.
    if (! std::isfinite (v))
        return info.defaultValue;
    return v > info.max ? info.max : (v < info.min ? info.min : v);
}

int fxCode (float v, int lo, int hi) noexcept
{
    return std::isfinite (v) ? parameterCode (v, lo, hi) : lo;
}

FxChain::FxChain() noexcept
{
    for (int i = 0; i < parameterCount; ++i)
        values[(size_t) i] = parameterTable[(size_t) i].defaultValue;
    invalidateCoefficients();
}

void FxChain::invalidateCoefficients() noexcept
{
    constexpr float unset = std::numeric_limits<float>::quiet_NaN();
    distortionDriveKey = distortionToneKey = unset;
    delayLowKey = delayHighKey = unset;
    reverbDampingKey = reverbScaleKey = reverbDecayKey = unset;
    // Makes the next glide run even if its inputs equal the resting ones.
    valuesAtRest = false;
}

void FxChain::prepare (double rate, const float* parameterValues)
{
    if (! std::isfinite (rate) || rate < 8000.0 || rate > maximumSampleRate)
        rate = 48000.0;

    sampleRate = rate;
    // At 48000 Hz this is 1 - exp(-1/480), about 0.00208: a glide covers some 63 % of its way in
    // 480 samples.
    smoothing = (float) (1.0 - std::exp (-1.0 / (rate * 0.01)));
    for (int i = 0; i < parameterCount; ++i)
        values[(size_t) i] = parameterValues != nullptr ? fxSanitisedValue (i, parameterValues[i])
                                                        : parameterTable[(size_t) i].defaultValue;
    modPhase = 0.0;
    delaySeconds = values[(size_t) param::delayTime];

    const auto lineLength = [rate] (double seconds) { return (std::size_t) std::floor (seconds * rate); };
    // The longest chorus read lies 0.018 + 0.009 = 0.027 s back, so 0.06 s leaves room.
    for (auto& line : chorusLines)
        line.prepare (lineLength (0.06));
    for (auto& line : flangerLines)
        line.prepare (lineLength (0.06));
    for (auto& line : delayLines)
        line.prepare (lineLength (8.0));
    for (auto& line : preDelayLines)
        line.prepare (lineLength (0.21));
    for (auto& line : tankLines)
        line.prepare (lineLength (0.22));
    for (auto& line : diffuserLines)
        line.prepare (lineLength (0.02));

    // The keys hold parameter values but not the rate: an unchanged cutoff would otherwise keep
    // the coefficient of the old rate.
    invalidateCoefficients();
    reset();
}

void FxChain::reset() noexcept
{
    for (auto* group : { &chorusLines, &flangerLines, &delayLines, &preDelayLines })
        for (auto& line : *group)
            line.clear();
    for (auto& line : tankLines)
        line.clear();
    for (auto& line : diffuserLines)
        line.clear();

    modPhase = 0.0;
    distortionHistory = toneState = chorusFeedback = flangerFeedback = {};
    // The stored antiderivatives belong to the old history; with the bits cleared they are
    // computed afresh at 0.
    distortionAntiderivativeKnown = {};
    phaserFeedback = delayLowState = delayHighState = {};
    phaserStages = {};
    tankDamping = {};
    enableWeights = {};
    delaySilence = reverbSilence = 0;
    delayActive = reverbActive = false;

    distortionModeWeights = {};
    distortionModeWeights[(size_t) fxCode (values[(size_t) param::distMode], 0, 2)] = 1.0f;
    modFxModeWeights = {};
    modFxModeWeights[(size_t) fxCode (values[(size_t) param::modFxMode], 0, 2)] = 1.0f;
}

// distortionHistory is left out because it holds the last driven input and does not decay by
// recursion.
void FxChain::flushTinyStates() noexcept
{
    for (auto* pair : { &toneState, &chorusFeedback, &flangerFeedback, &phaserFeedback, &delayLowState, &delayHighState })
        for (auto& v : *pair)
            v = flushTiny (v);
    for (auto& stages : phaserStages)
        for (auto& v : stages)
            v = flushTiny (v);
    for (auto& v : tankDamping)
        v = flushTiny (v);
}

// The weights can be compared with exactly 0 because fxGlide finally lands on its target. A NaN
// switch value fails its test, so the chain then runs.
bool FxChain::passesThrough (const float* in) const noexcept
{
    return in[param::distOn] < 0.5f && in[param::modFxOn] < 0.5f && in[param::delayOn] < 0.5f
        && in[param::verbOn] < 0.5f && enableWeights[0] == 0.0f && enableWeights[1] == 0.0f
        && enableWeights[2] == 0.0f && enableWeights[3] == 0.0f && ! delayActive && ! reverbActive;
}

FxChain::Output FxChain::process (float left, float right, const float* in, double tempo) noexcept
{
    process (&left, &right, 1, in, tempo);
    return { left, right };
}

} // namespace vorn
