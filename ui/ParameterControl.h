#pragma once

#include <JuceHeader.h>

#include "ui/Dial.h"
#include "ui/ThemeInterfaces.h"

#include <memory>

class VornProcessor;

/** One labelled knob for a sound parameter: a ui::Dial attached to the parameter, a caption, the
    value text with its unit, typed entry, a help tooltip and a right press that calls the dial's
    right-click callback (set by the owner to open the parameter menu). Rotary, or horizontal with the caption
    on the left. Its component ID and the dial's are the parameter's ID. */
class ParameterControl : public juce::Component,
                         public juce::SettableTooltipClient,
                         public ui::ThemeClient
{
public:
    ParameterControl (VornProcessor& processor, int parameterIndex, juce::String caption,
                      juce::Colour accent, bool horizontal);
    ~ParameterControl() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void themeChanged (int previousThemeKey) override;

    /** Where the dial goes inside a control of the given size. */
    static juce::Rectangle<int> getDialArea (juce::Rectangle<int> bounds, bool horizontal, bool hasCaption);

    ui::Dial& dial() noexcept { return knobDial; }
    const ui::Dial& dial() const noexcept { return knobDial; }
    const juce::String& getCaption() const noexcept { return captionText; }
    juce::Colour getAccent() const noexcept { return accent; }
    bool isHorizontal() const noexcept { return horizontal; }

private:
    ui::Dial knobDial;
    juce::String captionText;
    juce::Colour accent;
    bool horizontal = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterControl)
};
