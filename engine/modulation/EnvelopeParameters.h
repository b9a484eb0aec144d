#pragma once

#include "engine/modulation/EnvelopeState.h"

namespace vorn
{

/** Where one of a voice's three envelopes finds its settings in the parameter values. The amplitude
    envelope never loops (loop index -1). */
struct EnvelopeParameters
{
    int attack, decay, sustain, release;
    int attackCurve, decayCurve, releaseCurve;
    int loop, loopStart, loopEnd;
};

extern const EnvelopeParameters ampEnvelopeParameters;
extern const EnvelopeParameters modEnvelopeParameters;
extern const EnvelopeParameters envelope2Parameters;

/** advanceEnvelope for every stage (the out-of-line part). */
float advanceEnvelopeStage (EnvelopeState& envelope, const EnvelopeParameters& parameters,
                            const float* values, double rate) noexcept;

/** One sub-sample step of an envelope with its settings read from values (the layer's smoothed
    values: routes do not reach envelope times). rate is the sub-sample rate. Inline for the held
    note's usual case, a sustain that does not loop, where the step gives what
    EnvelopeState::advance gives: the level takes the sustain value, the output the level (no curve
    shapes the sustain) and the display position 2. */
inline float advanceEnvelope (EnvelopeState& envelope, const EnvelopeParameters& parameters,
                              const float* values, double rate) noexcept
{
    if (envelope.stage == EnvelopeState::sustainStage && ! (parameters.loop >= 0 && values[parameters.loop] > 0.5f))
    {
        const float sustain = values[parameters.sustain];
        envelope.level = sustain;
        envelope.output = sustain;
        envelope.displayPosition = 2.0f;
        return sustain;
    }
    return advanceEnvelopeStage (envelope, parameters, values, rate);
}

/** count sub-samples of advanceEnvelope with the same values, their outputs into out, bit for bit;
    with stopWhenIdle it stops after the sub-sample that ends the envelope. Returns the steps taken. */
int advanceEnvelopeRun (EnvelopeState& envelope, const EnvelopeParameters& parameters, const float* values, double rate,
                        float* out, int count, bool stopWhenIdle) noexcept;

/** Enters the release with this envelope's release time from values (see EnvelopeState::release). */
void releaseEnvelope (EnvelopeState& envelope, const EnvelopeParameters& parameters,
                      const float* values, double rate) noexcept;

} // namespace vorn
