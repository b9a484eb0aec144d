#pragma once

#include "engine/dsp/DeclickLength.h"

namespace vorn
{

struct Voice;

/** The voice's amplifier for one sub-sample: the filtered signal times the amplitude envelope's
    output and the note velocity, then the 3 ms crossfade from a stolen note's last output while the
    voice declick runs. Stores and returns the voice's output. rate is the sub-sample rate. */
float amplifyVoice (Voice& voice, float filteredSignal, float ampEnvelopeOutput, double rate) noexcept;

} // namespace vorn
