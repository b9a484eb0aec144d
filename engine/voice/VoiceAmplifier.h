#pragma once

namespace vorn
{

struct Voice;

/** The voice's amplifier for one sub-sample: the filtered signal times the amplitude envelope's
    output and the note velocity, then the 3 ms crossfade from a stolen note's last output while the
    voice declick runs. Stores and returns the voice's output. rate is the sub-sample rate. */
float amplifyVoice (Voice& voice, float filteredSignal, float ampEnvelopeOutput, double rate) noexcept;

/** Length of a 3 ms declick in sub-samples: at least 1. */
int declickLength (double rate) noexcept;

} // namespace vorn
