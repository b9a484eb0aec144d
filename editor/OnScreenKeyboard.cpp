#include "editor/OnScreenKeyboard.h"

OnScreenKeyboard::OnScreenKeyboard (juce::MidiKeyboardState& keys)
    : juce::MidiKeyboardComponent (keys, horizontalKeyboard), keyState (keys)
{
    // The base class starts its polling timer and keeps it as a private base; the cast names that
    // base so that it can be stopped (the only way JUCE offers). The state's listener below does the
    // polling's work when something changes.
    ((juce::Timer&) *this).stopTimer();
    keyState.addListener (&keyRepaint);
}

OnScreenKeyboard::~OnScreenKeyboard()
{
    keyState.removeListener (&keyRepaint);
}

void OnScreenKeyboard::repaintKey (int note)
{
    if (note >= getRangeStart() && note <= getRangeEnd())
        repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}
