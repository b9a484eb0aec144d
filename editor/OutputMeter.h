#pragma once

#include <JuceHeader.h>

class VornProcessor;

/** The stereo output meter of the page (its metering arrives with the meter work; for now it shows
    its frame). */
class OutputMeter : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit OutputMeter (VornProcessor& processor);
    ~OutputMeter() override;

    void paint (juce::Graphics&) override;

    VornProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeter)
};
