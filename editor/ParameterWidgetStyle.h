#pragma once

#include <JuceHeader.h>

/** What the page shows for one parameter: the item texts of a stepped parameter's choice box, and the
    caption, accent (palette slot 6-9) and form of a continuous parameter's knob. */
namespace vorn::page
{

/** Items of the choice box of stepped parameter index, item id = value - minimum + 1; empty for a
    continuous parameter. maxPolyphony goes into the first voice-mode item. */
juce::StringArray choiceItemsFor (int index, int maxPolyphony);

/** "Poly / " + n + " voice" or " voices". */
juce::String polyphonyItemText (int maxPolyphony);

/** The tooltip of a stepped parameter's choice box. */
juce::String choiceTooltipFor (int index);

struct KnobStyle
{
    juce::String caption;
    int accentSlot = 6;
    bool horizontal = false;
};

KnobStyle knobStyleFor (int index);

} // namespace vorn::page
