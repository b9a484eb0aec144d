#pragma once

#include <JuceHeader.h>

#include <functional>

class VornProcessor;

/** The filter and effects page: the two voice filters, the filter routing and the four global effects.
    The editor moves the parameter controls of those sections into it and shows and hides it. */
class FilterFxPanel : public juce::Component
{
public:
    explicit FilterFxPanel (VornProcessor& processor);
    ~FilterFxPanel() override;

    void paint (juce::Graphics&) override;

    /** "Connect": routes the chosen source to the chosen effects parameter (an existing route between
        them is reused) and says which route it took, or that all 12 are used. */
    void connectSelected();

    /** The connector's report for the result of a connection (a route, or negative when refused). */
    static juce::String connectResultText (int route);

    VornProcessor& processor;
    juce::TextButton oscillatorsButton { "Oscillators" };
    juce::TextButton connectButton { "Connect" };
    juce::ComboBox modSourceBox;
    juce::ComboBox modTargetBox;
    juce::Label connectStatus;
    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFxPanel)
};
