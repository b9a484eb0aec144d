/*
 * Builds a captioned editor for one parameter, as a slider or a combo box depending on whether
 * choices were passed. User edits go out through the listener as start, value, end, while a
 * ParameterAttachment brings parameter changes back into the widget. The updating flag separates
 * the two directions, so a followed change is not reported as an edit.
 */
#include "workshops/WorkshopControl.h"

#include "ui/Palette.h"
#include "ui/ParameterText.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"

WorkshopControl::WorkshopControl (VornProcessor& processor, int parameterIndex, const juce::String& caption,
                                  juce::StringArray choices, Listener& listenerToTell)
    : parameter (parameterIndex), listener (listenerToTell)
{
    addAndMakeVisible (label);
    label.setText (caption, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, paletteMutedText);
    label.setFont (makeUiFont (11.0f, juce::Font::bold));

    const auto& info = vorn::parameterTable[(size_t) parameterIndex];
    auto* object = processor.parameterObjects[(size_t) parameterIndex];
    const juce::String id (info.id);

    if (choices.isEmpty())
    {
        addAndMakeVisible (dial);
        dial.setComponentID ("expanded-" + id);
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 108, 20);
        dial.setNumDecimalPlacesToDisplay (3);
        // Typed text is read as the plain parameter value, without scaling.
        setTypedValueReader (dial, leadingNumberOf);

        const auto tip = juce::String (info.name) + ": " + getParameterHelpText (parameterIndex);
        dial.setTooltip (tip);
        dial.setDescription (tip);

        // Copies the parameter's float range, skew included, so the dial reports plain values on
        // the parameter's own scale.
        const auto& range = object->getNormalisableRange();
        dial.setNormalisableRange ({ (double) range.start, (double) range.end, (double) range.interval,
                                     (double) range.skew, range.symmetricSkew });

        dial.onDragStart = [this] { listener.controlEditStarted(); };
        dial.onDragEnd = [this] { listener.controlEditEnded(); };
        dial.onValueChange = [this]
        {
            if (! updating)
                listener.controlValueChanged (parameter, (float) dial.getValue());
        };

        // Used only to follow the parameter; writing is left to the listener.
        attachment = std::make_unique<juce::ParameterAttachment> (*object, [this] (float v)
        {
            updating = true;
            dial.setValue ((double) v, juce::dontSendNotification);
            updating = false;
        });
    }
    else
    {
        addAndMakeVisible (choiceBox);
        choiceBox.setComponentID ("expanded-" + id);
        // IDs start at 1 because JUCE reserves 0 for no selection.
        choiceBox.addItemList (choices, 1);

        const float minimum = info.min;
        choiceBox.onChange = [this, minimum]
        {
            if (updating)
                return;
            listener.controlEditStarted();
            // With a minimum of 2, the third item has ID 3 and reports 3 - 1 + 2 = 4.
            listener.controlValueChanged (parameter, (float) (choiceBox.getSelectedId() - 1) + minimum);
            listener.controlEditEnded();
        };

        attachment = std::make_unique<juce::ParameterAttachment> (*object, [this, minimum] (float v)
        {
            updating = true;
            // Inverse of the mapping above: value 4 with minimum 2 selects ID 3.
            choiceBox.setSelectedId ((int) (v - minimum) + 1, juce::dontSendNotification);
            updating = false;
        });
    }

    // Runs the callback once so the widget starts at the parameter's current value.
    attachment->sendInitialUpdate();
}

WorkshopControl::~WorkshopControl()
{
    // Detach first, because the callback touches the dial, the combo box and the flag.
    attachment.reset();
}

void WorkshopControl::resized()
{
    const int w = getWidth();
    label.setBounds (0, 0, w, 22);
    // Both widgets get bounds, but only the one added in the constructor is displayed.
    dial.setBounds (4, 24, w - 8, 52);
    choiceBox.setBounds (4, 30, w - 8, 28);
}
