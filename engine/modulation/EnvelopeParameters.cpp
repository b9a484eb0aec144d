/*
 * Connects the envelope stepping of EnvelopeState to the flat array of parameter values. Constant
 * index tables say where each envelope's times, curves and loop settings lie, and the functions
 * read the values through such a table and hand them on, keeping no state of their own. The inline
 * advanceEnvelope deals with a sustain that does not loop and comes here for the rest.
 */
#include "engine/modulation/EnvelopeParameters.h"

#include "engine/parameters/ParameterTable.h"

namespace vorn
{

const EnvelopeParameters ampEnvelopeParameters {
    param::attack, param::decay, param::sustain, param::release,
    param::ampAttackCurve, param::ampDecayCurve, param::ampReleaseCurve,
    -1, -1, -1
};

const EnvelopeParameters modEnvelopeParameters {
    param::modAttack, param::modDecay, param::modSustain, param::modRelease,
    param::env1AttackCurve, param::env1DecayCurve, param::env1ReleaseCurve,
    param::env1Loop, param::env1LoopStart, param::env1LoopEnd
};

const EnvelopeParameters envelope2Parameters {
    param::mod2Attack, param::mod2Decay, param::mod2Sustain, param::mod2Release,
    param::env2AttackCurve, param::env2DecayCurve, param::env2ReleaseCurve,
    param::env2Loop, param::env2LoopStart, param::env2LoopEnd
};

float advanceEnvelopeStage (EnvelopeState& envelope, const EnvelopeParameters& p,
                            const float* values, double rate) noexcept
{
    // The index test has to come first: with loop at -1, values[p.loop] would read before the
    // array.
    const bool loops = p.loop >= 0 && values[p.loop] > 0.5f;
    return envelope.advance (values[p.attack], values[p.decay], values[p.sustain], rate,
                             values[p.attackCurve], values[p.decayCurve], values[p.releaseCurve],
                             loops,
                             p.loop >= 0 ? values[p.loopStart] : 0.0f,
                             p.loop >= 0 ? values[p.loopEnd] : 1.0f);
}

int advanceEnvelopeRun (EnvelopeState& envelope, const EnvelopeParameters& p, const float* values, double rate,
                        float* out, int count, bool stopWhenIdle) noexcept
{
    const bool loops = p.loop >= 0 && values[p.loop] > 0.5f;
    // The settings are read once for all count steps, so a run may only span sub-samples over
    // which they hold.
    return envelope.advanceRun (values[p.attack], values[p.decay], values[p.sustain], rate,
                                values[p.attackCurve], values[p.decayCurve], values[p.releaseCurve],
                                loops,
                                p.loop >= 0 ? values[p.loopStart] : 0.0f,
                                p.loop >= 0 ? values[p.loopEnd] : 1.0f,
                                out, count, stopWhenIdle);
}

void releaseEnvelope (EnvelopeState& envelope, const EnvelopeParameters& p,
                      const float* values, double rate) noexcept
{
    // Only the release time is fixed here. The release curve is read again at each later step, so
    // it can still move during the fall.
    envelope.release (values[p.release], rate);
}

} // namespace vorn
