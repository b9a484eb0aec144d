#pragma once

#include <JuceHeader.h>

#include <functional>

namespace ui
{

/** What a key asks of an overlay: Escape without modifiers closes it; Ctrl+Z undoes; Ctrl+Shift+Z and
    Ctrl+Y redo. X11 delivers Ctrl+Z with the key code 'z' and Ctrl+Shift+Z with 'Z', so the keys are
    compared as KeyPress objects (case-insensitive for letters) rather than by one key code. */
enum class OverlayKey { none, close, undo, redo };

OverlayKey classifyOverlayKey (const juce::KeyPress& key);

/** The overlays' keys, which the overlay host applies to every overlay: Escape calls `close` (when set)
    and is used; the undo keys call `undo` or `redo` and are used when the overlay has them (both set),
    else left to others. Answers whether the key was used. */
bool handleOverlayKey (const juce::KeyPress& key, const std::function<void()>& close,
                       const std::function<void()>& undo = {}, const std::function<void()>& redo = {});

} // namespace ui
