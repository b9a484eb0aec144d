#pragma once

#include <JuceHeader.h>

#include <optional>

class WaveView;

namespace vorn
{

/** Status text of a successful wavetable import: what it took, as "Imported 8 frames of 1024
    samples." (the frame size chosen for the import), and that the frames are saved with the sound. */
juce::String importedFramesText (int frames, int frameSize);

/** Status text of a file whose length is not 1-16 complete frames of the chosen size: how many
    samples it holds, the size it was cut by, and the box where the frame size is chosen. */
juce::String refusedFrameLayoutText (juce::int64 samplesInFile, int frameSize);

/** The import dialog's completion for the slot and frame size bound when it opened: nothing (no
    text to show) when the dialog was cancelled (an empty path); otherwise the file is read at once
    and, when it holds a wavetable, installed into the slot through the oscillator view as one undo
    step of the slot's history. The result is the status text to show: the reader's refusal (a
    refused frame layout told with refusedFrameLayoutText) or importedFramesText. Message thread. */
std::optional<juce::String> completeWavetableImport (WaveView& view, int slot, const juce::File& file, int frameSize);

} // namespace vorn
