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

/** One sub-sample step of an envelope with its settings read from values (the layer's smoothed
    values: routes do not reach envelope times). rate is the sub-sample rate. */
float advanceEnvelope (EnvelopeState& envelope, const EnvelopeParameters& parameters,
                       const float* values, double rate) noexcept;

/** Enters the release with this envelope's release time from values (see EnvelopeState::release). */
void releaseEnvelope (EnvelopeState& envelope, const EnvelopeParameters& parameters,
                      const float* values, double rate) noexcept;

} // namespace vorn
