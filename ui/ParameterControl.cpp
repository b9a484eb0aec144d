/*
 * Ties a dial to one row of the parameter table and draws a caption beside or above it. The
 * constructor sets the dial's style, attaches it to the parameter, and only then installs its own
 * text, typing and reset behaviour. From there the attachment carries values between dial and
 * parameter, while the control handles layout, caption and right presses outside the dial.
 */
#include "ui/ParameterControl.h"

#include "ui/Palette.h"
#include "ui/ParameterEntry.h"
#include "ui/ParameterText.h"
#include "ui/StatusPoster.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"

#include <algorithm>

ParameterControl::ParameterControl (VornProcessor& processor, int parameterIndex, juce::String caption,
                                    juce::Colour accentToUse, bool horizontalLayout)
{
    // The dial's constructor gives it focus, the rotary style, its text box and drag sensitivity.
    captionText = std::move (caption);
    accent = accentToUse;
    horizontal = horizontalLayout;

    // The index must be a valid row of the table; it is kept by the text functions below as well.
    const auto& info = vorn::parameterTable[(size_t) parameterIndex];
    setComponentID (info.id);
    knobDial.setComponentID (info.id);
    addAndMakeVisible (knobDial);

    if (horizontal)
    {
        knobDial.setSliderStyle (juce::Slider::LinearHorizontal);
        knobDial.setTextBoxStyle (juce::Slider::TextBoxRight, false, 66, 22);
    }

    knobDial.setColour (juce::Slider::rotarySliderFillColourId, accent);
    knobDial.setColour (juce::Slider::trackColourId, accent);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, info.id, knobDial);

    // The attachment has just set its own text functions and double-click value; these replace them.
    knobDial.setDoubleClickReturnValue (true, (double) info.defaultValue, juce::ModifierKeys::altModifier);
    knobDial.textFromValueFunction = [parameterIndex] (double value) { return formatParameterValue (parameterIndex, value); };
    // A unit that does not fit keeps the value and says which units the box takes.
    setTypedValueReader (knobDial, [this, parameterIndex] (const juce::String& text)
    {
        // Text that does not start with a number gives neither a value nor a refusal, so no
        // message is posted for it. The status poster is looked up at each entry because the
        // control has no parent yet during construction.
        const auto entry = ParameterEntry (parameterIndex).read (text);
        if (entry.refusal.isNotEmpty())
            if (auto* status = findParentComponentOfClass<ui::StatusPoster>())
                status->postStatus (entry.refusal);
        return entry.value;
    });

    knobDial.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    // The text shown so far came from the attachment's formatter; this redraws it with the one set
    // above.
    knobDial.updateText();

    const juce::String name (info.name);
    const auto help = getParameterHelpText (parameterIndex);
    knobDial.setTitle (name);
    knobDial.setDescription (name + ": " + help);
    knobDial.setTooltip (name + ": " + help + (horizontal ? " Drag horizontally." : " Drag vertically.")
                     + " Double-click to reset. Click the value to type.");
    setTooltip (knobDial.getTooltip());
}

ParameterControl::~ParameterControl()
{
    // The attachment listens to the dial, so it has to go while the dial still exists.
    attachment.reset();
}

void ParameterControl::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the dial go to the dial itself; this passes on those that land on the caption, so
    // both call the same callback.
    if (e.mods.isRightButtonDown())
        knobDial.callRightClick();
}

void ParameterControl::paint (juce::Graphics& g)
{
    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (11.0f, juce::Font::bold));

    if (horizontal)
    {
        if (captionText.isNotEmpty())
            g.drawText (captionText, juce::Rectangle<int> (0, 0, 58, getHeight()), juce::Justification::centredLeft, true);
    }
    else
    {
        g.drawText (captionText, juce::Rectangle<int> (0, 0, getWidth(), 16), juce::Justification::centred, true);
    }
}

// Only the size of the bounds counts, not their position. A horizontal control of 200 by 22 with a
// caption gives the dial x 58 and width 142; a rotary one of 60 by 70 gives it y 16 and height 54,
// with the caption strip kept even when the caption is empty. The 58 and 16 must match the caption
// rectangles in paint().
juce::Rectangle<int> ParameterControl::getDialArea (juce::Rectangle<int> bounds, bool isHorizontal, bool hasCaption)
{
    if (isHorizontal)
    {
        const int captionWidth = hasCaption ? 58 : 0;
        return { captionWidth, 0, std::max (bounds.getWidth() - captionWidth, 0), bounds.getHeight() };
    }

    return { 0, 16, bounds.getWidth(), std::max (bounds.getHeight() - 16, 0) };
}

void ParameterControl::resized()
{
    knobDial.setBounds (getDialArea (getLocalBounds(), horizontal, captionText.isNotEmpty()));
}

void ParameterControl::themeChanged (int previousThemeKey)
{
    // Needs the current palette to be replaced already. An accent that was not in the previous
    // palette stays as it is.
    accent = remapThemeColour (accent, previousThemeKey);
}
