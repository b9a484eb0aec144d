// The chain's modulation effect: a chorus, a flanger and a six-stage phaser run side by side on one
// LFO (free rate or tempo-synced) and are crossfaded by the smoothed mode weights, so that a mode
// change finds the other effects' lines already filled.
#include "engine/modulation/ClockDivisions.h"
#include "engine/effects/FxChain.h"
#include "engine/effects/FlushTiny.h"
#include "engine/effects/ModulationSweeps.h"
#include "engine/effects/PhaserStagePair.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/PhaseWrap.h"

#include <cmath>

namespace vorn
{

void FxChain::processModulation (float* left, float* right, int n, const float* in, double tempo) noexcept
{
    const float s = smoothing;
    const int mode = fxCode (in[param::modFxMode], 0, 2);
    for (int m = 0; m < 3; ++m)
        fxGlide (modFxModeWeights[(size_t) m], m == mode ? 1.0f : 0.0f, s);

    const int clock = fxCode (in[param::modFxClock], 0, clockDivisionCount - 1);
    const double rate = clock != 0 ? cyclesPerSecond (tempo, clockDivisionBeats (clock))
                                   : (double) values[(size_t) param::modFxRate];
    const double phaseStep = rate / sampleRate;

    const float depth = values[(size_t) param::modFxDepth];
    const float feedback = values[(size_t) param::modFxFeedback];
    const float stereo = values[(size_t) param::modFxStereo];
    const float wet = values[(size_t) param::modFxMix] * enableWeights[1];
    const auto weights = modFxModeWeights;

    // The LFO values and phaser coefficients of every sample first (each channel's LFO at phase
    // c x stereo / 2 + phase); the channels then run on them.
    double positions[flushInterval][2];
    float lfos[flushInterval][2], coefficients[flushInterval][2];
    n = n < flushInterval ? n : flushInterval;
    for (int i = 0; i < n; ++i)
    {
        modPhase = wrapPhase (modPhase + phaseStep);
        for (int c = 0; c < 2; ++c)
            positions[i][c] = (double) c * (double) stereo * 0.5 + modPhase;
    }
    modulationSweeps (positions[0], 2 * n, depth, sampleRate, lfos[0], coefficients[0]);

    const double chorusDepth = (double) depth * 0.009;
    const double flangerDepth = (double) depth * 0.0027;
    PhaserStagePair stages (phaserStages);
    float* channels[2] { left, right };
    for (int i = 0; i < n; ++i)
    {
        float x[2], chorusTaps[2], flangerTaps[2], u[2];
        for (size_t c = 0; c < 2; ++c)
        {
            x[c] = channels[c][i];
            const float lfo = lfos[i][c];

            chorusTaps[c] = chorusLines[c].read ((chorusDepth * lfo + 0.018) * sampleRate);
            chorusLines[c].write (flushTiny (driveTanh (chorusFeedback[c]) * feedback + x[c]));
            chorusFeedback[c] = chorusTaps[c];

            flangerTaps[c] = flangerLines[c].read ((flangerDepth * lfo + 0.003) * sampleRate);
            flangerLines[c].write (flushTiny (driveTanh (flangerFeedback[c]) * feedback + x[c]));
            flangerFeedback[c] = flangerTaps[c];

            u[c] = driveTanh (phaserFeedback[c]) * feedback + x[c];
        }

        // depth x lfo lies in -1..1, so the exponent in 0..6.
        stages.step (u, coefficients[i]);

        for (size_t c = 0; c < 2; ++c)
        {
            if (! std::isfinite (u[c]))
            {
                // Only an input near the float limit can overflow the allpass chain; start it afresh.
                stages.clear ((int) c);
                u[c] = 0.0f;
            }
            phaserFeedback[c] = u[c];

            const float mixed = chorusTaps[c] * weights[0] + flangerTaps[c] * weights[1] + u[c] * weights[2];
            channels[c][i] = x[c] + wet * (mixed - x[c]);
        }
    }
    stages.storeTo (phaserStages);
}

} // namespace vorn
