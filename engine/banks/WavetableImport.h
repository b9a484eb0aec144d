#pragma once

#include "engine/banks/Bank.h"

#include <JuceHeader.h>

#include <memory>

namespace vorn
{

/** Status texts of a refused wavetable import. */
inline constexpr const char* importCannotReadText = "Cannot read audio file.";
inline constexpr const char* importFrameLayoutText = "Use 1-16 complete frames of the selected size (no partial frames).";
inline constexpr const char* importReadFailedText = "Audio read failed.";

/** The frame sizes a wavetable file may use. */
bool isAllowedImportFrameSize (int frameSize) noexcept;

/** Reads a WAV or AIFF file as 1-16 complete frames of frameSize (256, 512, 1024 or 2048) samples
    from its first channel, resamples each frame to 1024 samples and rebuilds the levels.
    Returns an empty string and sets bank on success; otherwise one of the status texts above, with
    bank untouched. A file whose samples are not all finite is refused with importReadFailedText.
    When samplesInFile is given and the file was read as audio, it is set to the file's length in
    samples (per channel), which a refused frame layout can be explained by. Never throws. */
juce::String readWavetableFile (const juce::File& file, int frameSize, std::shared_ptr<Bank>& bank,
                                juce::int64* samplesInFile = nullptr);

} // namespace vorn
