#pragma once

#include "SoundMeasures.h"

#include <JuceHeader.h>

#include <optional>
#include <vector>

namespace vorn::audition
{

/** The file a rendering of an entry is dumped to inside a folder: "NNN.f32". */
juce::File rawRenderingFile (const juce::File& folder, int entry);

/** Writes the rendering as raw 32-bit floats, little-endian, left and right interleaved; false when it
    cannot. */
bool writeRawRendering (const Rendering& rendering, const juce::File& file);

/** The interleaved samples of a file writeRawRendering wrote; nothing when the file cannot be read, is
    not a regular file, is over 256 MB or holds no whole number of stereo frames. */
std::optional<std::vector<float>> readRawRendering (const juce::File& file);

} // namespace vorn::audition
