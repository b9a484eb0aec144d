#pragma once

#include "SoundMeasures.h"

#include <JuceHeader.h>

namespace vorn::audition
{

/** Writes the rendering as a 24-bit stereo WAV file; false when it cannot. */
bool writeWav (const Rendering& rendering, const juce::File& file);

/** Writes a spectrogram of the rendering's mid signal as a PNG (time across, 0-16 kHz up, level as
    brightness over 90 dB); false when it cannot. */
bool writeSpectrogramPng (const Rendering& rendering, const juce::File& file);

} // namespace vorn::audition
