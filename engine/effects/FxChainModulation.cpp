// The chain's modulation effect: a chorus, a flanger and a six-stage phaser run side by side on one
// LFO (free rate or tempo-synced) and are crossfaded by the smoothed mode weights, so that a mode
// change finds the other effects' lines already filled.
#include "engine/modulation/ClockDivisions.h"
#include "engine/effects/FxChain.h"
#include "engine/effects/FlushTiny.h"
#include "engine/effects/PhaserCoefficient.h"
#include "engine/effects/PhaserStagePair.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/PhaseLanes.h"
#include "engine/dsp/PhaseWrap.h"

#include <cmath>

namespace vorn
{

namespace
{
// Each channel's LFO value at phase c x stereo / 2 + phase and its phaser allpass coefficient (the
// centre 300 Hz x 2^(3 (depth x lfo + 1)), at most 0.4 x rate); both channels per instruction where
// SSE2 is there, each lane what the scalar code gives.
void modulationLfos (double phase, float stereo, float depth, double sampleRate, float (&lfo)[2], float (&g)[2]) noexcept
{
    const double limit = 0.4 * sampleRate;
#if VORN_FLOAT_LANES_SSE2
    namespace lanes = phaseLanes;
    const __m128d positions = _mm_add_pd (_mm_mul_pd (_mm_mul_pd (_mm_set_pd (1.0, 0.0), lanes::broadcast ((double) stereo)),
                                                      lanes::broadcast (0.5)),
                                          lanes::broadcast (phase));
    const __m128 values = _mm_cvtpd_ps (lanes::cycleSine (positions));
    const __m128d widened = _mm_cvtps_pd (values);
    const __m128d exponent = _mm_mul_pd (lanes::broadcast (3.0), _mm_add_pd (_mm_mul_pd (lanes::broadcast ((double) depth), widened),
                                                                             lanes::broadcast (1.0)));
    const __m128d swept = _mm_mul_pd (lanes::broadcast (300.0), lanes::exp2Polynomial (exponent));
    // swept < limit ? swept : limit, a swept value that is not a number giving the limit.
    const __m128d below = _mm_cmplt_pd (swept, lanes::broadcast (limit));
    const __m128d centre = _mm_or_pd (_mm_and_pd (below, swept), _mm_andnot_pd (below, lanes::broadcast (limit)));
    const __m128d turn = _mm_add_pd (_mm_mul_pd (lanes::broadcast (0.5), _mm_div_pd (centre, lanes::broadcast (sampleRate))),
                                     lanes::broadcast (0.125));
    const __m128 coefficients = _mm_cvtpd_ps (_mm_div_pd (lanes::cycleSine (_mm_add_pd (turn, lanes::broadcast (0.25))),
                                                          lanes::cycleSine (turn)));
    float out[4];
    _mm_storeu_ps (out, values);
    lfo[0] = out[0];
    lfo[1] = out[1];
    _mm_storeu_ps (out, coefficients);
    g[0] = out[0];
    g[1] = out[1];
#else
    for (int c = 0; c < 2; ++c)
    {
        lfo[c] = (float) cycleSine ((double) c * (double) stereo * 0.5 + phase);
        const double swept = 300.0 * exp2Polynomial (3.0 * ((double) depth * lfo[c] + 1.0));
        const double centre = swept < limit ? swept : limit;
        g[c] = (float) phaserAllpassCoefficient (centre / sampleRate);
    }
#endif
}
} // namespace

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

    // The LFO values and phaser coefficients of every sample first; the channels then run on them.
    float lfos[flushInterval][2], coefficients[flushInterval][2];
    n = n < flushInterval ? n : flushInterval;
    for (int i = 0; i < n; ++i)
    {
        modPhase = wrapPhase (modPhase + phaseStep);
        modulationLfos (modPhase, stereo, depth, sampleRate, lfos[i], coefficients[i]);
    }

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
