#pragma once

#include <JuceHeader.h>

#include <optional>

class WaveView;

namespace vorn
{

/** Status text of a successful wavetable import. */
inline constexpr const char* wavetableImportedText = "Wavetable imported. Frames are embedded when you save.";

/** The import dialog's completion for the slot and frame size bound when it opened: nothing (no
    text to show) when the dialog was cancelled (an empty path); otherwise the file is read at once
    and, when it holds a wavetable, installed into the slot through the oscillator view as one undo
    step of the slot's history. The result is the status text to show: the reader's refusal or
    wavetableImportedText. Message thread. */
std::optional<juce::String> completeWavetableImport (WaveView& view, int slot, const juce::File& file, int frameSize);

} // namespace vorn
