#include "engine/layer/VoiceSound.h"

#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceAmplifier.h"
#include "engine/voice/VoiceFilterSection.h"
#include "engine/voice/VoiceOscillators.h"

namespace vorn
{

float renderVoiceSound (EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput) noexcept
{
    const float noise = drawLayerNoise (layer);
    return renderVoiceSound (layer, voice, values, bankA, bankB, ampEnvelopeOutput, noise);
}

float renderVoiceSound (const EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise) noexcept
{
    OscillatorSettings settings;
    makeOscillatorSettings (layer, values, settings);
    return renderVoiceSound (layer, voice, settings, values, bankA, bankB, ampEnvelopeOutput, noise);
}

float renderVoiceSound (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise,
                        bool frequenciesHold) noexcept
{
    const float voiceSignal = renderVoiceOscillators (layer, voice, settings, bankA, bankB, noise, frequenciesHold);

    const double rate = layer.subSampleRate();
    const VoiceFilterContext context { values, (float) voice.pitch, rate, layer.smoothingCoefficient * 0.25f };
    const float filtered = filterVoiceSignal (voice, context, voiceSignal);

    return amplifyVoice (voice, filtered, ampEnvelopeOutput, rate);
}

} // namespace vorn
