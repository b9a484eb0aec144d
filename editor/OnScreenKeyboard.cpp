#include "editor/OnScreenKeyboard.h"

OnScreenKeyboard::OnScreenKeyboard (juce::MidiKeyboardState& keys)
    : juce::MidiKeyboardComponent (keys, horizontalKeyboard), keyState (keys)
{
    // JUCE's keyboard starts its polling timer at once and keeps juce::Timer as a private base, with
    // no call to stop it: the cast (a cast in this notation may name an inaccessible base) reaches the
    // timer to stop it. The state's listener below does the polling's work when something changes.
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
