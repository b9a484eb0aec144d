// The chain's distortion: drive into an antialiased tanh, hard-clip or sine-fold curve (crossfaded by
// the smoothed mode weights), level make-up, a one-pole tone low-pass and the dry/wet mix.
#include "engine/dsp/DistortionShapers.h"
#include "engine/effects/FxChain.h"
#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

void FxChain::processDistortion (float* left, float* right, int n, const float* in) noexcept
{
    const float s = smoothing;
    const int mode = fxCode (in[param::distMode], 0, 2);
    for (int m = 0; m < 3; ++m)
        fxGlide (distortionModeWeights[(size_t) m], m == mode ? 1.0f : 0.0f, s);

    const float drive = values[(size_t) param::distDrive];
    if (drive != distortionDriveKey)
    {
        distortionDriveKey = drive;
        distortionGain = std::pow (10.0, (double) drive / 20.0);
        distortionMakeUp = 1.0 / std::sqrt (distortionGain);
    }
    const float tone = values[(size_t) param::distTone];
    if (tone != distortionToneKey)
    {
        distortionToneKey = tone;
        const double cutoff = std::fmin (0.45 * sampleRate, (double) tone);
        distortionToneCoefficient = (float) (1.0 - std::exp (-2.0 * pi * cutoff / sampleRate));
    }

    const float wet = values[(size_t) param::distMix] * enableWeights[0];
    const float a = distortionToneCoefficient;
    const double gain = distortionGain;
    const double makeUp = distortionMakeUp;
    const auto weights = distortionModeWeights;
    float* channels[2] { left, right };
    for (size_t c = 0; c < 2; ++c)
    {
        float* samples = channels[c];
        float history = distortionHistory[c];
        float toneValue = toneState[c];
        auto antiderivatives = distortionAntiderivatives[c];
        unsigned known = distortionAntiderivativeKnown[c];
        for (int i = 0; i < n; ++i)
        {
            const float x = samples[i];
            double driven = (double) x * gain;
            driven = driven > 128.0 ? 128.0 : (driven < -128.0 ? -128.0 : driven);
            // Rounded to the history's precision, so that this step and the next use the same value.
            const float vf = (float) driven;
            const double v = vf;
            const double p = history;
            history = vf;

            // Modes whose weight is exactly 0 add exactly 0 and are skipped. The antiderivative at p
            // is the one computed at v on the previous sample, when that mode ran then.
            double shaped = 0.0;
            unsigned nowKnown = 0;
            for (int m = 0; m < 3; ++m)
            {
                const float w = weights[(size_t) m];
                if (w == 0.0f)
                    continue;
                auto& stored = antiderivatives[(size_t) m];
                const double atP = (known >> m) & 1u ? stored : distortionAntiderivative (p, m);
                stored = distortionAntiderivative (v, m);
                nowKnown |= 1u << m;
                shaped += (double) w * distortionShaperValue (v, p, stored, atP, m);
            }
            known = nowKnown;

            const float y = (float) (shaped * makeUp);
            toneValue += (y - toneValue) * a;
            samples[i] = x + wet * (toneValue - x);
        }
        distortionHistory[c] = history;
        toneState[c] = toneValue;
        distortionAntiderivatives[c] = antiderivatives;
        distortionAntiderivativeKnown[c] = known;
    }
}

} // namespace vorn
