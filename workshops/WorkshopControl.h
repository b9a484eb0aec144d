#pragma once

#include "ui/Dial.h"

#include <JuceHeader.h>

#include <functional>
#include <memory>

class VornProcessor;

/** One labelled parameter control of a modulation workshop page: a horizontal slider, or a combo
    box when choices are given (item ID k is the value k - 1 + the parameter's minimum). It never
    writes the parameter: it reports the start of an edit, each new plain value and the end to its
    owner, and follows the parameter's value whoever changes it. A choice is one whole edit. */
class WorkshopControl : public juce::Component
{
public:
    WorkshopControl (VornProcessor& processor, int parameter, const juce::String& label, juce::StringArray choices);
    ~WorkshopControl() override;

    void resized() override;

    juce::Label label;
    ui::Dial dial;
    juce::ComboBox choiceBox;
    std::function<void()> onEditStart;
    std::function<void()> onEditEnd;
    std::function<void (float)> onValueChanged;
    bool updating = false;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    const int parameter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopControl)
};
