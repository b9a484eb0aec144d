#include "engine/voice/VoiceAmplifier.h"

#include "engine/dsp/FloatLanes.h"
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

void amplifyVoiceRun (Voice& voice, const float* filtered, const float* ampEnvelopeOutputs, int n, double rate,
                      float* out) noexcept
{
    int i = 0;
    for (; i < n && voice.declickRemaining > 0; ++i)
        out[i] = amplifyVoice (voice, filtered[i], ampEnvelopeOutputs[i], rate);
    if (i == n)
        return;

    // Past the declick every sub-sample is the plain product, four at a time.
    const float velocity = voice.velocity;
    const auto lanesVelocity = FloatLanes::broadcast (velocity);
    for (; i + FloatLanes::size <= n; i += FloatLanes::size)
        (FloatLanes::load (filtered + i) * FloatLanes::load (ampEnvelopeOutputs + i) * lanesVelocity).store (out + i);
    for (; i < n; ++i)
        out[i] = filtered[i] * ampEnvelopeOutputs[i] * velocity;
    voice.lastOutput = out[n - 1];
}

} // namespace vorn
