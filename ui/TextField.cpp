/*
 * Creates the caret on gaining focus and removes it on losing focus.
 */
#include "ui/TextField.h"

namespace ui
{

TextField::TextField()
{
    setCaretVisible (false);
}

void TextField::focusGained (FocusChangeType cause)
{
    setCaretVisible (true);
    juce::TextEditor::focusGained (cause);
}

void TextField::focusLost (FocusChangeType cause)
{
    // The base class runs before the caret goes.
    juce::TextEditor::focusLost (cause);
    setCaretVisible (false);
}

} // namespace ui
