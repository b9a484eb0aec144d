#pragma once

#include <JuceHeader.h>

#include "editor/EnvelopeCurve.h"
#include "ui/ThemeInterfaces.h"

class VornProcessor;

/** The small picture of one envelope: attack, decay, sustain and release from `firstParameter` on
    (22 amplitude, 26 mod envelope, 85 envelope 2), shaped by the envelope's three curves; the two
    modulation envelopes also show their live level as a bar along the bottom. */
class EnvelopeView : public juce::Component, public ui::ThemeClient
{
public:
    EnvelopeView (VornProcessor& processor, int firstParameter, juce::Colour colour);
    ~EnvelopeView() override;

    void paint (juce::Graphics&) override;
    void themeChanged (int previousThemeKey) override;

    /** The first of the three curve parameters of the shown envelope. */
    static int curveParameterFor (int firstParameter) noexcept;

    /** The shown envelope's times, sustain and curves as the processor holds them now. */
    vorn::EnvelopeShape readShape() const noexcept;

    /** The live level of a modulation envelope (0-1), or -1 for the amplitude envelope (no bar). */
    float readLevel() const noexcept;

    /** The envelope shown, by its first parameter; the tick's repaint gate repaints after a change. */
    void showEnvelope (int first) noexcept { firstParameter = first; }
    int getFirstParameter() const noexcept { return firstParameter; }

private:
    VornProcessor& processor;
    int firstParameter;
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeView)
};
