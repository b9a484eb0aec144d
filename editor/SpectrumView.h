#pragma once

#include <JuceHeader.h>

#include <functional>

class VornProcessor;

/** The spectrum view of the page: compact in its corner, or expanded over the whole page. While it
    exists the processor feeds the meters and the analyzer queue. */
class SpectrumView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit SpectrumView (VornProcessor& processor);
    ~SpectrumView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Expands or collapses the view and tells the owner to lay the page out again. */
    void setExpanded (bool shouldExpand);

    VornProcessor& processor;
    bool expanded = false;
    juce::TextButton closeButton { "Close" };
    std::function<void()> onExpandChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
