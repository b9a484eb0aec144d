/*
 * Computes one preview sample by adding the phase offset in double and passing shapeOscillator the
 * parameters from firstIndex on, along with the optional cache.
 */
#include "engine/voice/OscillatorPreview.h"

#include "engine/voice/OscillatorShaping.h"

namespace vorn
{

float renderOscillatorPreview (const Bank& bank, double phase, const float* values, int firstIndex,
                               double frequency, double rate, float phaseOffset, bool fastPath,
                               MipCache* cache) noexcept
{
    return shapeOscillator (bank, values + firstIndex, phase + (double) phaseOffset, frequency, rate, fastPath, cache);
}

} // namespace vorn
