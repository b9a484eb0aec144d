#pragma once

#include <JuceHeader.h>

namespace ui
{

/** A text editor whose caret exists only while it has the keyboard focus. JUCE's caret blinks on a
    timer of its own for as long as it exists, focused or not (unfocused it only stays hidden); this
    field's caret comes with the focus and goes with it, so a field nobody types in costs nothing. */
class TextField : public juce::TextEditor
{
public:
    TextField();

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
};

} // namespace ui
