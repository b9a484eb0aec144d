/*
 * Sorts a key press into close, undo, redo or none, then runs the matching callback and reports
 * whether the key was used.
 */
#include "ui/OverlayKeys.h"

namespace ui
{

OverlayKey classifyOverlayKey (const juce::KeyPress& key)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    if (key == juce::KeyPress::escapeKey)
        return OverlayKey::close;
    if (key == juce::KeyPress ('z', juce::ModifierKeys (command), 0))
        return OverlayKey::undo;
    if (key == juce::KeyPress ('z', juce::ModifierKeys (command | shift), 0)
        || key == juce::KeyPress ('y', juce::ModifierKeys (command), 0))
        return OverlayKey::redo;
    return OverlayKey::none;
}

bool handleOverlayKey (const juce::KeyPress& key, const std::function<void()>& close,
                       const std::function<void()>& undo, const std::function<void()>& redo)
{
    // Undo and redo count only as a pair: with just one of them set, neither runs and both keys
    // are reported as unused.
    const bool undoable = undo != nullptr && redo != nullptr;
    switch (classifyOverlayKey (key))
    {
        case OverlayKey::close:
            if (close)
                close();
            // Escape is used even when there is no close callback, so it goes no further.
            return true;
        case OverlayKey::undo:
            if (undoable)
                undo();
            return undoable;
        case OverlayKey::redo:
            if (undoable)
                redo();
            return undoable;
        case OverlayKey::none:
            break;
    }
    return false;
}

} // namespace ui
