/*
 * Renders one output value of a voice by passing it through oscillators, filter and amplifier, in
 * that order.
 */
#include "engine/VoiceSound.h"

#include "engine/EngineLayer.h"
#include "engine/VoiceAmplifier.h"
#include "engine/VoiceFilterSection.h"
#include "engine/VoiceOscillators.h"

namespace vorn
{

float renderVoiceSound (EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput) noexcept
{
    const float voiceSignal = renderVoiceOscillators (layer, voice, values, bankA, bankB);

    const double rate = layer.subSampleRate();
    // In a one-pole, four quarter steps move about as far as one full step: 0.004 becomes four
    // steps of 0.001, together 0.003994.
    const VoiceFilterContext context { values, (float) voice.pitch, rate, layer.smoothingCoefficient * 0.25f };
    const float filtered = filterVoiceSignal (voice, context, voiceSignal);

    return amplifyVoice (voice, filtered, ampEnvelopeOutput, rate);
}

} // namespace vorn
