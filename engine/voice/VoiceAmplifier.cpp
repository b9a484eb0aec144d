#include "engine/voice/VoiceAmplifier.h"

#include "engine/voice/Voice.h"

#include <algorithm>

namespace vorn
{

float amplifyVoice (Voice& voice, float filteredSignal, float ampEnvelopeOutput, double rate) noexcept
{
    float out = filteredSignal * ampEnvelopeOutput * voice.velocity;

    if (voice.declickRemaining > 0)
    {
        const float g = (float) voice.declickRemaining / (float) declickLength (rate);
        voice.declickRemaining -= 1;
        out = g * voice.declickFrom + (1.0f - g) * out;
    }

    voice.lastOutput = out;
    return out;
}

} // namespace vorn
