// The chain over a stretch of samples with one set of parameter values: sample by sample while a glide
// moves or a tail may end, otherwise each effect over up to 64 samples at a time (up to the next flush
// of tiny states), which gives the same bits because a step that moves no glide repeats itself.
#include "engine/effects/FxChain.h"

#include "engine/modulation/ClockDivisions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn
{

namespace
{
bool oneHotAt (const std::array<float, 3>& weights, int mode) noexcept
{
    for (int m = 0; m < 3; ++m)
        if (weights[(size_t) m] != (m == mode ? 1.0f : 0.0f))
            return false;
    return true;
}
} // namespace

float FxChain::delayTimeTarget (const float* in, double tempo) const noexcept
{
    const int clock = fxCode (in[param::delayClock], 0, clockDivisionCount - 1);
    const double seconds = clock != 0 ? clockDivisionBeats (clock) * 60.0 / (tempo > 1.0 ? tempo : 1.0)
                                      : (double) values[(size_t) param::delayTime];
    return (float) (seconds < 0.001 ? 0.001 : (seconds > 8.0 ? 8.0 : seconds));
}

bool FxChain::settled (const float* in, double tempo) const noexcept
{
    if (! (valuesAtRest && std::memcmp (in + firstFxParameter, restingInputs.data(), sizeof (restingInputs)) == 0))
        return false;
    const int switches[4] { param::distOn, param::modFxOn, param::delayOn, param::verbOn };
    for (size_t i = 0; i < 4; ++i)
        if (enableWeights[i] != (in[switches[i]] > 0.5f ? 1.0f : 0.0f))
            return false;
    if (enableWeights[0] > 0.0f && ! oneHotAt (distortionModeWeights, fxCode (in[param::distMode], 0, 2)))
        return false;
    if (enableWeights[1] > 0.0f && ! oneHotAt (modFxModeWeights, fxCode (in[param::modFxMode], 0, 2)))
        return false;
    const bool delayRuns = delayActive || enableWeights[2] > 0.0f;
    if (delayRuns && delaySeconds != delayTimeTarget (in, tempo))
        return false;
    // A tail that ends switches the chain to passing through, which stops the flush count: near the
    // end of a tail the chain goes sample by sample.
    if (enableWeights[2] == 0.0f && delayActive && delaySilence > delaySilenceLimit() - flushInterval)
        return false;
    if (enableWeights[3] == 0.0f && reverbActive && reverbSilence > reverbSilenceLimit() - flushInterval)
        return false;
    return true;
}

void FxChain::process (float* left, float* right, int n, const float* in, double tempo) noexcept
{
    // A sample that is not finite enters as silence: taken into the distortion history, the tone
    // filter or the phaser's allpass states it would keep the chain silent until the next reset.
    for (int i = 0; i < n; ++i)
    {
        if (! std::isfinite (left[i]))
            left[i] = 0.0f;
        if (! std::isfinite (right[i]))
            right[i] = 0.0f;
    }

    if (! std::isfinite (tempo))
        tempo = 120.0;
    tempo = tempo < 1.0 ? 1.0 : (tempo > 999.0 ? 999.0 : tempo);

    const bool switches[4] { in[param::distOn] > 0.5f, in[param::modFxOn] > 0.5f, in[param::delayOn] > 0.5f,
                             in[param::verbOn] > 0.5f };
    const float s = smoothing;
    const float* fxInputs = in + firstFxParameter;

    for (int i = 0; i < n;)
    {
        if (passesThrough (in))
            return;

        const int length = n - i > 1 && settled (in, tempo) ? std::min (n - i, std::max (1, flushInterval - samplesSinceFlush)) : 1;
        float* l = left + i;
        float* r = right + i;

        if (! (valuesAtRest && std::memcmp (fxInputs, restingInputs.data(), sizeof (restingInputs)) == 0))
        {
            bool atTargets = true;
            for (int k = firstFxParameter; k <= lastFxParameter; ++k)
            {
                const float target = fxSanitisedValue (k, in[k]);
                fxGlide (values[(size_t) k], target, s);
                atTargets = atTargets && std::memcmp (&values[(size_t) k], &target, sizeof (float)) == 0;
            }
            valuesAtRest = atTargets;
            std::memcpy (restingInputs.data(), fxInputs, sizeof (restingInputs));
        }

        for (size_t k = 0; k < 4; ++k)
        {
            auto& w = enableWeights[k];
            fxGlide (w, switches[k] ? 1.0f : 0.0f, s);
            if (w < 1.0e-7f)
                w = 0.0f;
        }

        if (enableWeights[0] > 0.0f)
            processDistortion (l, r, length, in);
        if (enableWeights[1] > 0.0f)
            processModulation (l, r, length, in, tempo);
        if (enableWeights[2] > 0.0f)
            delayActive = true;
        if (delayActive)
            processDelay (l, r, length, in, tempo);
        if (enableWeights[3] > 0.0f)
            reverbActive = true;
        if (reverbActive)
            processReverb (l, r, length);

        samplesSinceFlush += length;
        if (samplesSinceFlush == flushInterval)
        {
            samplesSinceFlush = 0;
            flushTinyStates();
        }

        for (int k = 0; k < length; ++k)
        {
            l[k] = std::isfinite (l[k]) ? l[k] : 0.0f;
            r[k] = std::isfinite (r[k]) ? r[k] : 0.0f;
        }
        i += length;
    }
}

} // namespace vorn
