#include "engine/voice/VoiceAmplifier.h"

#include "engine/voice/Voice.h"

#include <algorithm>
#include <cstring>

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

    // Past the declick every sub-sample is the plain product, four at a time: the four products into
    // a local block first (so the compiler need not fear out overlapping the inputs), which makes the
    // inner loops single vector operations.
    const float velocity = voice.velocity;
    for (; i + 4 <= n; i += 4)
    {
        float block[4];
        for (int k = 0; k < 4; ++k)
            block[k] = filtered[i + k] * ampEnvelopeOutputs[i + k] * velocity;
        std::memcpy (out + i, block, sizeof (block));
    }
    for (; i < n; ++i)
        out[i] = filtered[i] * ampEnvelopeOutputs[i] * velocity;
    voice.lastOutput = out[n - 1];
}

} // namespace vorn
