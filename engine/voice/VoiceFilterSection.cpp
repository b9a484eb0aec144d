#include "engine/voice/VoiceFilterSection.h"

#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"

#include <cmath>

namespace vorn
{

float runVoiceFilter (const VoiceFilterContext& context, VoiceFilter& filter, float input, int firstIndex) noexcept
{
    const float* v = context.values + firstIndex;
    const float factor = filter.keyTrackingFactor (context.pitch, v[6]);
    return filter.process (input, v[0], truncatedCode (v[1]), v[2] * factor, v[3], v[4], v[5],
                           context.rate, context.coefficient);
}

float filterVoiceSignal (Voice& voice, const VoiceFilterContext& context, float voiceSignal) noexcept
{
    const float* values = context.values;
    if (! (values[param::filter1On] > 0.0f || values[param::filter2On] > 0.0f
           || voice.filter1.amount > 0.0f || voice.filter2Serial.amount > 0.0f || voice.filter2Parallel.amount > 0.0f))
        return voiceSignal;

    const float y1 = runVoiceFilter (context, voice.filter1, voiceSignal, param::filter1On);
    const float y2s = runVoiceFilter (context, voice.filter2Serial, y1, param::filter2On);
    const float y2p = runVoiceFilter (context, voice.filter2Parallel, voiceSignal, param::filter2On);

    const float routing = values[param::filterRouting];
    const float routingTarget = routing > 0.0f ? (routing < 1.0f ? routing : 1.0f) : 0.0f;
    voice.routingMix += (routingTarget - voice.routingMix) * context.coefficient;
    return y2s + ((y1 + y2p) * 0.5f - y2s) * voice.routingMix;
}

} // namespace vorn
