#pragma once

#include <JuceHeader.h>

namespace vorn
{

enum class UndoKey { none, undo, redo };

/** What an editing key asks for: Ctrl+Z undo; Ctrl+Shift+Z and Ctrl+Y redo. X11 delivers Ctrl+Z
    with the key code 'z' and Ctrl+Shift+Z with 'Z', so the keys are compared as KeyPress objects
    (case-insensitive for letters) rather than by one key code. */
UndoKey classifyUndoKey (const juce::KeyPress& key);

} // namespace vorn
