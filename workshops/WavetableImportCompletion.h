#pragma once

#include <JuceHeader.h>

#include <optional>

class VornProcessor;

namespace vorn
{

/** Status text of a successful wavetable import. */
inline constexpr const char* wavetableImportedText = "Wavetable imported. Frames are embedded when you save.";

/** The import dialog's completion for the slot and frame size bound when it opened: nothing (no
    text to show) when the dialog was cancelled (an empty path); otherwise the file is imported into
    the slot at once and the result is the status text to show, the engine's refusal or
    wavetableImportedText. Message thread. */
std::optional<juce::String> completeWavetableImport (VornProcessor& processor, int slot, const juce::File& file,
                                                     int frameSize);

} // namespace vorn
