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

namespace
{
bool prepareVoiceFilter (const VoiceFilterContext& context, VoiceFilter& filter, int firstIndex) noexcept
{
    const float* v = context.values + firstIndex;
    const float factor = filter.keyTrackingFactor (context.pitch, v[6]);
    return filter.prepare (v[0], truncatedCode (v[1]), v[2] * factor, v[3], v[4], v[5], context.rate,
                           context.coefficient);
}
} // namespace

float filterVoiceSignal (Voice& voice, const VoiceFilterContext& context, float voiceSignal) noexcept
{
    const float* values = context.values;
    if (! (values[param::filter1On] > 0.0f || values[param::filter2On] > 0.0f
           || voice.filter1.amount > 0.0f || voice.filter2Serial.amount > 0.0f || voice.filter2Parallel.amount > 0.0f))
        return voiceSignal;

    // Filter 1 and the parallel filter 2 both read the voice signal and share no state: their
    // settings first, then both drives, then both stage chains, so that the two chains of dependent
    // steps overlap. Each filter's own steps keep their order, so the result is the same.
    auto& parallel = voice.filter2Parallel;
    const bool on1 = prepareVoiceFilter (context, voice.filter1, param::filter1On);
    const bool onParallel = prepareVoiceFilter (context, parallel, param::filter2On);
    const float drive1 = on1 ? voice.filter1.driveStage (voiceSignal) : voiceSignal;
    const float driveParallel = onParallel ? parallel.driveStage (voiceSignal) : voiceSignal;
    const float y1 = on1 ? voice.filter1.finish (voiceSignal, drive1) : voiceSignal;
    const float y2p = onParallel ? parallel.finish (voiceSignal, driveParallel) : voiceSignal;
    const float y2s = runVoiceFilter (context, voice.filter2Serial, y1, param::filter2On);

    const float routing = values[param::filterRouting];
    const float routingTarget = routing > 0.0f ? (routing < 1.0f ? routing : 1.0f) : 0.0f;
    voice.routingMix += (routingTarget - voice.routingMix) * context.coefficient;
    return y2s + ((y1 + y2p) * 0.5f - y2s) * voice.routingMix;
}

} // namespace vorn
