// The chain's modulation effect: a chorus, a flanger and a six-stage phaser run side by side on one
// LFO (free rate or tempo-synced) and are crossfaded by the smoothed mode weights, so that a mode
// change finds the other effects' lines already filled.
#include "engine/modulation/ClockDivisions.h"
#include "engine/effects/FxChain.h"
#include "engine/effects/FlushTiny.h"
#include "engine/effects/PhaserCoefficient.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/PhaseWrap.h"

#include <cmath>

namespace vorn
{

void FxChain::processModulation (float& left, float& right, const float* in, double tempo) noexcept
{
    const float s = smoothing;
    const int mode = fxCode (in[param::modFxMode], 0, 2);
    for (int m = 0; m < 3; ++m)
        fxGlide (modFxModeWeights[(size_t) m], m == mode ? 1.0f : 0.0f, s);

    const int clock = fxCode (in[param::modFxClock], 0, clockDivisionCount - 1);
    const double rate = clock != 0 ? cyclesPerSecond (tempo, clockDivisionBeats (clock))
                                   : (double) values[(size_t) param::modFxRate];
    modPhase = wrapPhase (modPhase + rate / sampleRate);

    const float depth = values[(size_t) param::modFxDepth];
    const float feedback = values[(size_t) param::modFxFeedback];
    const float stereo = values[(size_t) param::modFxStereo];
    const float wet = values[(size_t) param::modFxMix] * enableWeights[1];

    float* samples[2] { &left, &right };
    for (size_t c = 0; c < 2; ++c)
    {
        const float x = *samples[c];
        const float lfo = (float) cycleSine ((double) c * (double) stereo * 0.5 + modPhase);

        const float chorusTap = chorusLines[c].read (((double) depth * 0.009 * lfo + 0.018) * sampleRate);
        chorusLines[c].write (flushTiny (driveTanh (chorusFeedback[c]) * feedback + x));
        chorusFeedback[c] = chorusTap;

        const float flangerTap = flangerLines[c].read (((double) depth * 0.0027 * lfo + 0.003) * sampleRate);
        flangerLines[c].write (flushTiny (driveTanh (flangerFeedback[c]) * feedback + x));
        flangerFeedback[c] = flangerTap;

        // depth x lfo lies in -1..1, so the exponent in 0..6.
        // fmin (0.4 x rate, swept) without a library call: a swept value that is not a number gives the limit.
        const double limit = 0.4 * sampleRate;
        const double swept = 300.0 * exp2Polynomial (3.0 * ((double) depth * lfo + 1.0));
        const double centre = swept < limit ? swept : limit;
        const float g = (float) phaserAllpassCoefficient (centre / sampleRate);
        float u = driveTanh (phaserFeedback[c]) * feedback + x;
        for (auto& z : phaserStages[c])
        {
            const float y = z - g * u;
            z = g * y + u;
            u = y;
        }
        if (! std::isfinite (u))
        {
            // Only an input near the float limit can overflow the allpass chain; start it afresh.
            phaserStages[c] = {};
            u = 0.0f;
        }
        phaserFeedback[c] = u;

        const float mixed = chorusTap * modFxModeWeights[0] + flangerTap * modFxModeWeights[1] + u * modFxModeWeights[2];
        *samples[c] = x + wet * (mixed - x);
    }
}

} // namespace vorn
