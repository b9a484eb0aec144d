#include "engine/effects/FxChain.h"

#include "engine/effects/FlushTiny.h"
#include "engine/parameters/ParameterCode.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vorn
{

namespace
{
constexpr int firstFxParameter = param::distOn;
constexpr int lastFxParameter = param::verbMix;
static_assert (lastFxParameter - firstFxParameter + 1 == FxChain::fxParameterCount);

float sanitisedValue (int index, float v) noexcept
{
    const auto& info = parameterTable[(size_t) index];
    if (! std::isfinite (v))
        return info.defaultValue;
    return v > info.max ? info.max : (v < info.min ? info.min : v);
}
} // namespace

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
    valuesAtRest = false;
}

void FxChain::prepare (double rate, const float* parameterValues)
{
    if (! std::isfinite (rate) || rate < 8000.0 || rate > maximumSampleRate)
        rate = 48000.0;

    sampleRate = rate;
    smoothing = (float) (1.0 - std::exp (-1.0 / (rate * 0.01)));
    for (int i = 0; i < parameterCount; ++i)
        values[(size_t) i] = parameterValues != nullptr ? sanitisedValue (i, parameterValues[i])
                                                        : parameterTable[(size_t) i].defaultValue;
    modPhase = 0.0;
    delaySeconds = values[(size_t) param::delayTime];

    const auto lineLength = [rate] (double seconds) { return (std::size_t) std::floor (seconds * rate); };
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

bool FxChain::passesThrough (const float* in) const noexcept
{
    return in[param::distOn] < 0.5f && in[param::modFxOn] < 0.5f && in[param::delayOn] < 0.5f
        && in[param::verbOn] < 0.5f && enableWeights[0] == 0.0f && enableWeights[1] == 0.0f
        && enableWeights[2] == 0.0f && enableWeights[3] == 0.0f && ! delayActive && ! reverbActive;
}

FxChain::Output FxChain::process (float left, float right, const float* in, double tempo) noexcept
{
    // A sample that is not finite enters as silence: taken into the distortion history, the tone
    // filter or the phaser's allpass states it would keep the chain silent until the next reset.
    if (! std::isfinite (left))
        left = 0.0f;
    if (! std::isfinite (right))
        right = 0.0f;

    const bool distortionOn = in[param::distOn] > 0.5f;
    const bool modulationOn = in[param::modFxOn] > 0.5f;
    const bool delayOn = in[param::delayOn] > 0.5f;
    const bool reverbOn = in[param::verbOn] > 0.5f;

    if (passesThrough (in))
        return { left, right };

    if (! std::isfinite (tempo))
        tempo = 120.0;
    tempo = tempo < 1.0 ? 1.0 : (tempo > 999.0 ? 999.0 : tempo);

    const float s = smoothing;
    const float* fxInputs = in + firstFxParameter;
    if (! (valuesAtRest && std::memcmp (fxInputs, restingInputs.data(), sizeof (restingInputs)) == 0))
    {
        bool atTargets = true;
        for (int k = firstFxParameter; k <= lastFxParameter; ++k)
        {
            const float target = sanitisedValue (k, in[k]);
            fxGlide (values[(size_t) k], target, s);
            atTargets = atTargets && std::memcmp (&values[(size_t) k], &target, sizeof (float)) == 0;
        }
        valuesAtRest = atTargets;
        std::memcpy (restingInputs.data(), fxInputs, sizeof (restingInputs));
    }

    const bool switches[4] { distortionOn, modulationOn, delayOn, reverbOn };
    for (size_t i = 0; i < 4; ++i)
    {
        auto& w = enableWeights[i];
        fxGlide (w, switches[i] ? 1.0f : 0.0f, s);
        if (w < 1.0e-7f)
            w = 0.0f;
    }

    if (enableWeights[0] > 0.0f)
        processDistortion (left, right, in);
    if (enableWeights[1] > 0.0f)
        processModulation (left, right, in, tempo);
    if (enableWeights[2] > 0.0f)
        delayActive = true;
    if (delayActive)
        processDelay (left, right, in, tempo);
    if (enableWeights[3] > 0.0f)
        reverbActive = true;
    if (reverbActive)
        processReverb (left, right);

    if (++samplesSinceFlush == 64)
    {
        samplesSinceFlush = 0;
        flushTinyStates();
    }

    return { std::isfinite (left) ? left : 0.0f, std::isfinite (right) ? right : 0.0f };
}

} // namespace vorn
