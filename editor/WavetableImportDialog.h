#pragma once

#include <JuceHeader.h>

/** The end of the wavetable import dialog, for the slot and frame size bound when it opened: nothing
    when the editor has gone or the dialog was cancelled (empty path); otherwise the file is imported
    into the slot at once, as one undo step of the oscillator's view, and the editor's status line
    shows the reader's refusal or the success text. Message thread. */
void finishWavetableImport (const juce::Component::SafePointer<juce::Component>& editor, int slot,
                            const juce::File& file, int frameSize);
