/*
 * Maps key presses to undo or redo requests, leaving their execution to the caller.
 */
#include "workshops/UndoKeys.h"

namespace vorn
{

UndoKey classifyUndoKey (const juce::KeyPress& key)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    // Modifiers must match exactly, so Ctrl+Shift+Z falls through to redo; text character 0
    // matches any character.
    if (key == juce::KeyPress ('z', juce::ModifierKeys (command), 0))
        return UndoKey::undo;
    if (key == juce::KeyPress ('z', juce::ModifierKeys (command | shift), 0)
        || key == juce::KeyPress ('y', juce::ModifierKeys (command), 0))
        return UndoKey::redo;
    return UndoKey::none;
}

} // namespace vorn
