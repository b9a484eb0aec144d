// The chain's distortion: drive into an antialiased tanh, hard-clip or sine-fold curve (crossfaded by
// the smoothed mode weights), level make-up, a one-pole tone low-pass and the dry/wet mix.
#include "engine/dsp/DistortionShapers.h"
#include "engine/effects/FxChain.h"
#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

void FxChain::processDistortion (float& left, float& right, const float* in) noexcept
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
    float* samples[2] { &left, &right };
    for (size_t c = 0; c < 2; ++c)
    {
        const float x = *samples[c];
        double driven = (double) x * distortionGain;
        driven = driven > 128.0 ? 128.0 : (driven < -128.0 ? -128.0 : driven);
        // Rounded to the history's precision, so that this step and the next use the same value.
        const float vf = (float) driven;
        const double v = vf;
        const double p = distortionHistory[c];
        distortionHistory[c] = vf;

        // Modes whose weight is exactly 0 add exactly 0 and are skipped. The antiderivative at p is
        // the one computed at v on the previous sample, when that mode ran then.
        double shaped = 0.0;
        unsigned known = 0;
        for (int m = 0; m < 3; ++m)
        {
            const float w = distortionModeWeights[(size_t) m];
            if (w == 0.0f)
                continue;
            auto& stored = distortionAntiderivatives[c][(size_t) m];
            const double atP = (distortionAntiderivativeKnown[c] >> m) & 1u ? stored : distortionAntiderivative (p, m);
            stored = distortionAntiderivative (v, m);
            known |= 1u << m;
            shaped += (double) w * distortionShaperValue (v, p, stored, atP, m);
        }
        distortionAntiderivativeKnown[c] = known;

        const float y = (float) (shaped * distortionMakeUp);
        toneState[c] += (y - toneState[c]) * a;
        *samples[c] = x + wet * (toneState[c] - x);
    }
}

} // namespace vorn
