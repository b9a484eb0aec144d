/*
 * Extends the slider with a right-click action, a MIDI dot and a tooltip for keyboard users. The
 * three mouse handlers filter the right button alike, so the base slider sees neither the start
 * nor the end of such a press. The tooltip lives from a Tab focus until focus is lost or the mouse
 * is pressed.
 */
#include "ui/Dial.h"

#include "ui/Palette.h"

namespace ui
{

std::optional<juce::Colour> getMidiStateColour (bool mapped, bool learning)
{
    if (learning)
        return paletteAccent1;
    if (mapped)
        return paletteAccent4;
    return std::nullopt;
}

Dial::Dial()
{
    setWantsKeyboardFocus (true);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 18);
    // Dragging 180 pixels covers the slider's full range.
    setMouseDragSensitivity (180);
}

Dial::~Dial()
{
    onRightClick = nullptr;
    focusTip.reset();
}

void Dial::mouseDown (const juce::MouseEvent& e)
{
    focusTip.reset();

    // A right press is never a drag: with the slider's handling it would open a host gesture whose
    // end (the right release) is ignored below.
    if (e.mods.isRightButtonDown())
    {
        callRightClick();
        return;
    }

    juce::Slider::mouseDown (e);
}

void Dial::callRightClick()
{
    if (onRightClick)
        onRightClick();
}

// Stores the flags without repainting, so the dot changes at the next paint.
void Dial::setMidiState (bool mapped, bool learning) noexcept
{
    midiMapped = mapped;
    midiLearning = learning;
}

void Dial::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDrag (e);
}

void Dial::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseUp (e);
}

void Dial::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    if (const auto colour = getMidiStateColour (midiMapped, midiLearning))
    {
        g.setColour (*colour);
        // The dot is 5 pixels wide and ends 3 pixels from the right edge.
        g.fillEllipse ((float) getWidth() - 8.0f, 2.0f, 5.0f, 5.0f);
    }
}

void Dial::focusGained (FocusChangeType cause)
{
    juce::Slider::focusGained (cause);

    const auto tip = getTooltip();

    // Focus gained by a click or from code shows no tip.
    if (cause != focusChangedByTabKey || tip.isEmpty())
        return;

    focusTip = std::make_unique<juce::TooltipWindow> (getTopLevelComponent(), 700);
    // displayTip expects screen coordinates, hence the conversion of the dial's bottom-right
    // corner.
    focusTip->displayTip (localPointToGlobal (juce::Point<int> (getWidth(), getHeight())), tip);
}

void Dial::focusLost (FocusChangeType cause)
{
    juce::Slider::focusLost (cause);
    focusTip.reset();
}

} // namespace ui
