#pragma once

#include "engine/voice/VoiceFilter.h"

namespace vorn
{

struct Voice;

/** What a voice's filters read besides their own state: the voice's modulated parameter values, its
    gliding pitch (note number without pitch bend), the sub-sample rate and the smoothing coefficient
    of the filter settings (the layer's smoothing coefficient x 0.25). */
struct VoiceFilterContext
{
    const float* values;
    float pitch;
    double rate;
    float coefficient;
};

/** One filter with its parameters starting at firstIndex (filter1On for filter 1, filter2On for
    filter 2): enable, type, cutoff (key-tracked), resonance, drive, mix, key tracking. */
float runVoiceFilter (const VoiceFilterContext& context, VoiceFilter& filter, float input, int firstIndex) noexcept;

/** The voice's filter section for one sub-sample: filter 1, filter 2 after filter 1 and filter 2 on
    the oscillator signal, blended from serial to parallel by the smoothed routing. Skipped (the
    signal passes unchanged) while both filters are off and faded out. */
float filterVoiceSignal (Voice& voice, const VoiceFilterContext& context, float voiceSignal) noexcept;

/** n sub-samples through the filter section with the same context (the voice's values and pitch held
    for the run): out[i] is what filterVoiceSignal gives for in[i], bit for bit, sub-sample after
    sub-sample. Once the filters' settings glides rest, their settings are no longer prepared anew.
    in and out may be the same array. */
void filterVoiceRun (Voice& voice, const VoiceFilterContext& context, const float* in, float* out, int n) noexcept;

} // namespace vorn
