#pragma once

#include <JuceHeader.h>

#include "editor/ui/ThemeInterfaces.h"

class VornProcessor;

/** The small picture of one envelope (attack, decay, sustain, release from firstParameter on). */
class EnvelopeView : public juce::Component, public ui::ThemeClient
{
public:
    EnvelopeView (VornProcessor& processor, int firstParameter, juce::Colour colour);
    ~EnvelopeView() override;

    void paint (juce::Graphics&) override;
    void themeChanged (int previousThemeKey) override;

    VornProcessor& processor;
    int firstParameter;
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeView)
};
