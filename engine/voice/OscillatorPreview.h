#pragma once

#include "engine/banks/Bank.h"
#include "engine/voice/MipCache.h"

namespace vorn
{

/** One oscillator at one phase, shaped exactly as a voice shapes it but without phase or frequency
    modulation: read phase = phase + phaseOffset, then bend, asymmetry, sync, phase distortion, the
    band-limited read at the mip level for (frequency, sync, rate) and the wavefold. The oscillator's
    parameter group starts at values[firstIndex] (A 0, B 8, C-F 97, 106, 115, 124). Pure apart from
    the optional cache; callable on any thread (the wave displays call it on the message thread). */
float renderOscillatorPreview (const Bank& bank, double phase, const float* values, int firstIndex,
                               double frequency, double rate, float phaseOffset, bool fastPath,
                               MipCache* cache) noexcept;

} // namespace vorn
