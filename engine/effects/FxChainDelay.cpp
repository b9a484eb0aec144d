// The chain's stereo delay: free or tempo-synced time (glided), feedback through a low-cut and a
// high-cut one-pole with tanh saturation, optional ping-pong, and a tail that runs on after switch-off.
#include "engine/modulation/ClockDivisions.h"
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

void FxChain::processDelay (float& left, float& right, const float* in, double tempo) noexcept
{
    const float wY = enableWeights[2];
    const float xL = left;
    const float xR = right;

    const int clock = fxCode (in[param::delayClock], 0, clockDivisionCount - 1);
    const double seconds = clock != 0 ? clockDivisionBeats (clock) * 60.0 / (tempo > 1.0 ? tempo : 1.0)
                                      : (double) values[(size_t) param::delayTime];
    const float target = (float) (seconds < 0.001 ? 0.001 : (seconds > 8.0 ? 8.0 : seconds));
    fxGlide (delaySeconds, target, smoothing);
    const double d = (double) delaySeconds * sampleRate;

    const float tL = delayLines[0].read (d);
    const float tR = delayLines[1].read (d);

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
    const float taps[2] { tL, tR };
    float filtered[2];
    for (size_t c = 0; c < 2; ++c)
    {
        delayLowState[c] += (taps[c] - delayLowState[c]) * delayLowCoefficient;
        delayHighState[c] += ((taps[c] - delayLowState[c]) - delayHighState[c]) * delayHighCoefficient;
        filtered[c] = delayHighState[c];
    }

    // Ping-pong feeds the mono sum into the left line only and crosses the feedback between the lines.
    const float ping = values[(size_t) param::delayPing];
    const float feedback = values[(size_t) param::delayFeedback];
    delayLines[0].write (flushTiny (driveTanh (ping * filtered[1] + (1.0f - ping) * filtered[0]) * feedback
                                    + 0.5f * (xL + xR) * wY * ping + (1.0f - ping) * wY * xL));
    delayLines[1].write (flushTiny (driveTanh (ping * filtered[0] + (1.0f - ping) * filtered[1]) * feedback
                                    + (1.0f - ping) * wY * xR));

    // The taps are not scaled by the weight: echoes already in the lines keep sounding after switch-off.
    const float mix = values[(size_t) param::delayMix];
    left = xL * (1.0f - wY * mix) + tL * mix;
    right = xR * (1.0f - wY * mix) + tR * mix;

    if (std::abs (tL) + std::abs (wY * xL) + std::abs (tR) + std::abs (wY * xR) < 1.0e-7f)
    {
        // Saturates instead of overflowing when the delay stays on over silence for hours.
        if (delaySilence < std::numeric_limits<std::int32_t>::max())
            ++delaySilence;
    }
    else
    {
        delaySilence = 0;
    }
    if (wY == 0.0f && delaySilence > (std::int32_t) (sampleRate * 8.1))
        delayActive = false;
}

} // namespace vorn
