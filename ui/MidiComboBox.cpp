/*
 * Lets a right press run a callback in place of the list and paints a small dot in the MIDI-state
 * colour over the finished combo box.
 */
#include "ui/MidiComboBox.h"

#include "ui/Dial.h"

namespace ui
{

MidiComboBox::MidiComboBox() : juce::ComboBox (juce::String()) {}

MidiComboBox::~MidiComboBox()
{
    onRightClick = nullptr;
}

void MidiComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick (e);
        return;
    }

    juce::ComboBox::mouseDown (e);
}

void MidiComboBox::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::ComboBox::mouseUp (e);
}

void MidiComboBox::paint (juce::Graphics& g)
{
    juce::ComboBox::paint (g);

    if (const auto colour = getMidiStateColour (midiMapped, midiLearning))
    {
        g.setColour (*colour);
        // The dot keeps its distance from the right edge: at width 100 it covers x 75 to 79.
        g.fillEllipse ((float) getWidth() - 25.0f, 3.0f, 4.0f, 4.0f);
    }
}

} // namespace ui
