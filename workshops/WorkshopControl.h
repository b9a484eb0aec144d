#pragma once

#include "ui/Dial.h"

#include <JuceHeader.h>

#include <memory>

class VornProcessor;

/** One labelled parameter control of a modulation workshop page: a horizontal slider, or a combo
    box when choices are given (item ID k is the value k - 1 + the parameter's minimum). It never
    writes the parameter: it reports the start of an edit, each new plain value and the end to its
    owner, and follows the parameter's value whoever changes it. A choice is one whole edit. */
class WorkshopControl : public juce::Component
{
public:
    /** Told of the user's edits of a control; never of the control following its parameter. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void controlEditStarted() = 0;
        virtual void controlValueChanged (int parameter, float value) = 0;
        virtual void controlEditEnded() = 0;
    };

    WorkshopControl (VornProcessor& processor, int parameter, const juce::String& label, juce::StringArray choices,
                     Listener& listener);
    ~WorkshopControl() override;

    void resized() override;

private:
    const int parameter;
    Listener& listener;
    juce::Label label;
    ui::Dial dial;
    juce::ComboBox choiceBox;
    bool updating = false;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopControl)
};
