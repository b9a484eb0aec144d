#pragma once

#include "engine/banks/Bank.h"
#include "engine/voice/VoiceOscillators.h"

namespace vorn
{

struct EngineLayer;
struct Voice;

/** One sub-sample of an active voice after its modulation sources have run: glide and oscillators,
    the filter section, then the amplifier (ampEnvelopeOutput x velocity) with the voice declick.
    values are the voice's modulated parameter values. Returns the voice's output, which the caller
    adds to the layer's sub-sample sum. */
float renderVoiceSound (EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput) noexcept;

/** The same with the voice's draw of the layer's noise stream already taken (drawLayerNoise). */
float renderVoiceSound (const EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise) noexcept;

/** The same with the oscillator settings of values already made (makeOscillatorSettings);
    frequenciesHold as for renderVoiceOscillators. */
float renderVoiceSound (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise,
                        bool frequenciesHold = false) noexcept;

/** renderVoiceSound over n sub-samples (at most EngineLayer::maxRunSubSamples) whose values and
    settings hold: out[i] is what the i-th of n calls gives, bit for bit, with ampEnvelopeOutputs[i] and
    noise[i] its inputs. Stage by stage over the run: the oscillators (renderVoiceOscillatorRun), the
    filter section (filterVoiceRun while the pitch holds, sub-sample by sub-sample while it glides),
    then the amplifier. */
void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings, const float* values,
                          const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs, const float* noise,
                          int n, bool frequenciesHold, float* out) noexcept;

} // namespace vorn
