#pragma once

#include "engine/dsp/DeclickLength.h"

namespace vorn
{

struct Voice;

/** The voice's amplifier for one sub-sample: the filtered signal times the amplitude envelope's
    output and the note velocity, then the 3 ms crossfade from a stolen note's last output while the
    voice declick runs. Stores and returns the voice's output. rate is the sub-sample rate. */
float amplifyVoice (Voice& voice, float filteredSignal, float ampEnvelopeOutput, double rate) noexcept;

/** amplifyVoice over n sub-samples: out[i] is what the i-th of n calls gives for filtered[i] and
    ampEnvelopeOutputs[i], bit for bit. filtered and out may be the same array. */
void amplifyVoiceRun (Voice& voice, const float* filtered, const float* ampEnvelopeOutputs, int n, double rate,
                      float* out) noexcept;

} // namespace vorn
