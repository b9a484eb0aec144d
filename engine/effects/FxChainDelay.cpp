// The chain's stereo delay: free or tempo-synced time (glided), feedback through a low-cut and a
// high-cut one-pole with tanh saturation, optional ping-pong, and a tail that runs on after switch-off.
#include "engine/effects/FxChain.h"
#include "engine/effects/FlushTiny.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/MathConstants.h"

#include <cmath>
#include <limits>

namespace vorn
{

namespace
{

float onePoleCoefficient (double cutoff, double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-2.0 * pi * cutoff / sampleRate));
}
} // namespace

void FxChain::processDelay (float* left, float* right, int n, const float* in, double tempo) noexcept
{
    const float wY = enableWeights[2];
    fxGlide (delaySeconds, delayTimeTarget (in, tempo), smoothing);
    const double d = (double) delaySeconds * sampleRate;

    const float lowCut = values[(size_t) param::delayLow];
    if (lowCut != delayLowKey)
    {
        delayLowKey = lowCut;
        delayLowCoefficient = onePoleCoefficient (lowCut, sampleRate);
    }
    const float highCut = values[(size_t) param::delayHigh];
    if (highCut != delayHighKey)
    {
        delayHighKey = highCut;
        delayHighCoefficient = onePoleCoefficient (std::fmin (0.45 * sampleRate, (double) highCut), sampleRate);
    }
    const float lowCoefficient = delayLowCoefficient;
    const float highCoefficient = delayHighCoefficient;
    const float ping = values[(size_t) param::delayPing];
    const float feedback = values[(size_t) param::delayFeedback];
    const float mix = values[(size_t) param::delayMix];
    const auto silenceLimit = delaySilenceLimit();

    for (int i = 0; i < n && delayActive; ++i)
    {
        const float xL = left[i];
        const float xR = right[i];
        const float tL = delayLines[0].read (d);
        const float tR = delayLines[1].read (d);

        const float taps[2] { tL, tR };
        float filtered[2];
        for (size_t c = 0; c < 2; ++c)
        {
            delayLowState[c] += (taps[c] - delayLowState[c]) * lowCoefficient;
            delayHighState[c] += ((taps[c] - delayLowState[c]) - delayHighState[c]) * highCoefficient;
            filtered[c] = delayHighState[c];
        }

        // Ping-pong feeds the mono sum into the left line only and crosses the feedback between the lines.
        delayLines[0].write (flushTiny (driveTanh (ping * filtered[1] + (1.0f - ping) * filtered[0]) * feedback
                                        + 0.5f * (xL + xR) * wY * ping + (1.0f - ping) * wY * xL));
        delayLines[1].write (flushTiny (driveTanh (ping * filtered[0] + (1.0f - ping) * filtered[1]) * feedback
                                        + (1.0f - ping) * wY * xR));

        // The taps are not scaled by the weight: echoes already in the lines keep sounding after switch-off.
        left[i] = xL * (1.0f - wY * mix) + tL * mix;
        right[i] = xR * (1.0f - wY * mix) + tR * mix;

        if (tailEnds (delaySilence, std::abs (tL) + std::abs (wY * xL) + std::abs (tR) + std::abs (wY * xR) < 1.0e-7f, wY,
                      silenceLimit))
            delayActive = false;
    }
}

} // namespace vorn
