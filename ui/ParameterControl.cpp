#include "ui/ParameterControl.h"

#include "ui/Palette.h"
#include "ui/ParameterText.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"

#include <algorithm>

ParameterControl::ParameterControl (VornProcessor& processor, int parameterIndex, juce::String caption,
                                    juce::Colour accentColour, bool isHorizontal)
{
    // The dial's constructor gives it focus, the rotary style, its text box and drag sensitivity.
    label = std::move (caption);
    accent = accentColour;
    horizontal = isHorizontal;

    const auto& info = vorn::parameterTable[(size_t) parameterIndex];
    setComponentID (info.id);
    dial.setComponentID (info.id);
    addAndMakeVisible (dial);

    if (horizontal)
    {
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::TextBoxRight, false, 66, 22);
    }

    dial.setColour (juce::Slider::rotarySliderFillColourId, accent);
    dial.setColour (juce::Slider::trackColourId, accent);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, info.id, dial);

    // The attachment has just set its own text functions and double-click value; these replace them.
    dial.setDoubleClickReturnValue (true, (double) info.defaultValue, juce::ModifierKeys::altModifier);
    dial.textFromValueFunction = [parameterIndex] (double value) { return formatParameterValue (parameterIndex, value); };
    setTypedValueReader (dial, [parameterIndex] (const juce::String& text) { return parseParameterText (parameterIndex, text); });

    dial.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    dial.updateText();

    const juce::String name (info.name);
    const auto help = getParameterHelpText (parameterIndex);
    dial.setTitle (name);
    dial.setDescription (name + ": " + help);
    dial.setTooltip (name + ": " + help + (horizontal ? " Drag horizontally." : " Drag vertically.")
                     + " Double-click to reset. Click the value to type.");
    setTooltip (dial.getTooltip());
}

ParameterControl::~ParameterControl()
{
    attachment.reset();
}

void ParameterControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && dial.onRightClick)
        dial.onRightClick();
}

void ParameterControl::paint (juce::Graphics& g)
{
    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (11.0f, juce::Font::bold));

    if (horizontal)
    {
        if (label.isNotEmpty())
            g.drawText (label, juce::Rectangle<int> (0, 0, 58, getHeight()), juce::Justification::centredLeft, true);
    }
    else
    {
        g.drawText (label, juce::Rectangle<int> (0, 0, getWidth(), 16), juce::Justification::centred, true);
    }
}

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
    dial.setBounds (getDialArea (getLocalBounds(), horizontal, label.isNotEmpty()));
}

void ParameterControl::themeChanged (int previousThemeKey)
{
    accent = remapThemeColour (accent, previousThemeKey);
}
