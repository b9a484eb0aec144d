// The chain's reverb: a pre-delay, four allpass diffusers per side and an eight-line feedback network
// whose lines each fall by 60 dB in the decay time, with damping low-passes in the loop. The tail runs
// on after switch-off until it has been silent for half a second.
#include "engine/effects/FxChain.h"
#include "engine/effects/DelayLineAhead.h"
#include "engine/effects/FlushTiny.h"
#include "engine/dsp/MathConstants.h"

#include <cmath>
#include <limits>

namespace vorn
{

void FxChain::processReverb (float* left, float* right, int n) noexcept
{
    const float wV = enableWeights[3];

    const float size = values[(size_t) param::verbSize];
    const float decay = values[(size_t) param::verbDecay];
    const double scale = (double) size * 1.5 + 0.5;
    if (size != reverbScaleKey || decay != reverbDecayKey)
    {
        reverbScaleKey = size;
        reverbDecayKey = decay;
        for (size_t k = 0; k < 8; ++k)
        {
            tankGains[k] = (float) std::pow (0.001, scale * tankTimes[k] / (double) decay);
            tankDelays[k] = tankTimes[k] * sampleRate * scale;
        }
        for (size_t c = 0; c < 2; ++c)
            for (size_t j = 0; j < 4; ++j)
                diffuserDelays[4 * c + j] = ((double) c * 0.0007 + diffuserTimes[j]) * sampleRate;
        for (size_t k = 0; k < 8; ++k)
        {
            tankTaps[k] = FixedDelayTap::of (tankLines[k], tankDelays[k]);
            diffuserTaps[k] = FixedDelayTap::of (diffuserLines[k], diffuserDelays[k]);
        }
        std::size_t closest = flushInterval + 1;
        for (const auto* taps : { &tankTaps, &diffuserTaps })
            for (const auto& tap : *taps)
                closest = tap.valid && tap.back < closest ? tap.back : closest;
        reverbReadAhead = closest > 1 ? (int) closest - 1 : 1;
    }
    const float damping = values[(size_t) param::verbDamp];
    if (damping != reverbDampingKey)
    {
        reverbDampingKey = damping;
        reverbDampingCoefficient = (float) (1.0 - std::exp (-2.0 * pi * 18000.0 * std::pow (1.0 / 45.0, (double) damping) / sampleRate));
    }
    const float cd = reverbDampingCoefficient;

    // fmax (pre-delay in samples, 1) without a library call: a value that is not a number gives 1.
    const double preDelaySamples = (double) values[(size_t) param::verbPre] * sampleRate * 0.001;
    const double preDelay = preDelaySamples > 1.0 ? preDelaySamples : 1.0;
    const float width = values[(size_t) param::verbWidth];
    const float mix = values[(size_t) param::verbMix];
    const auto silenceLimit = reverbSilenceLimit();

    // The lines' reads of a stretch first (they reach back further than the stretch is long), then
    // the network sample by sample, storing its writes ahead; the lines move on after the stretch.
    for (int start = 0; start < n && reverbActive;)
    {
        const int length = n - start < reverbReadAhead ? n - start : reverbReadAhead;
        float tankReads[flushInterval][8], diffuserReads[flushInterval][8];
        for (size_t k = 0; k < 8; ++k)
        {
            tankTaps[k].readAhead (tankLines[k], length, &tankReads[0][k], 8);
            diffuserTaps[k].readAhead (diffuserLines[k], length, &diffuserReads[0][k], 8);
        }

        int i = 0;
        for (; i < length && reverbActive; ++i)
        {
            const float x[2] { left[start + i], right[start + i] };
            const float* taps = tankReads[i];
            float activity = 0.0f;
            float sum = 0.0f;
            for (size_t k = 0; k < 8; ++k)
            {
                activity += std::abs (taps[k]);
                tankDamping[k] += (taps[k] - tankDamping[k]) * cd;
                sum += tankDamping[k];
            }

            float diffused[2];
            for (size_t c = 0; c < 2; ++c)
            {
                float m = preDelayLines[c].read (preDelay);
                const float input = x[c] * wV;
                preDelayLines[c].write (input);
                activity += std::abs (input);

                for (size_t j = 0; j < 4; ++j)
                {
                    const float r = diffuserReads[i][4 * c + j];
                    const float v = r - 0.65f * m;
                    writeAhead (diffuserLines[4 * c + j], i, flushTiny (m + 0.65f * v));
                    m = v;
                }
                diffused[c] = m;
            }

            const float shared = 0.25f * sum;
            for (size_t k = 0; k < 8; ++k)
                writeAhead (tankLines[k], i, flushTiny ((shared - tankDamping[k]) * tankGains[k] + 0.18f * diffused[k % 2] * (k < 4 ? 1.0f : -1.0f)));

            const float a = 0.5f * (taps[0] + taps[2] - taps[4] - taps[6]);
            const float b = 0.5f * (taps[1] + taps[3] - taps[5] - taps[7]);
            const float mid = 0.5f * (a + b);
            const float side = 0.5f * (a - b) * width;
            left[start + i] = (mid + side) * mix + x[0] * (1.0f - mix * wV);
            right[start + i] = (mid - side) * mix + x[1] * (1.0f - mix * wV);

            if (tailEnds (reverbSilence, activity < 1.0e-7f, wV, silenceLimit))
                reverbActive = false;
        }
        for (auto* lines : { &tankLines, &diffuserLines })
            for (auto& line : *lines)
                advanceLine (line, i);
        start += i;
    }
}

} // namespace vorn
