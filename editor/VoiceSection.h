#pragma once

#include <JuceHeader.h>

#include "editor/PageLayout.h"
#include "editor/ParameterWidgets.h"

class VornProcessor;

/** The voice row below the modulation rows: voice mode (its first item names the polyphony), glide and
    the two legato retrigger boxes. Its widgets lie on the canvas. */
class VoiceSection
{
public:
    VoiceSection (VornProcessor& processor, ParameterWidgets::MenuOpener openMenu);
    ~VoiceSection();

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    void place (const vorn::page::PageLayout& layout);
    /** The first voice-mode item follows the polyphony; the shown text follows when it is selected. */
    void tick();

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

private:
    VornProcessor& processor;
    ParameterWidgets knobs;
    int namedPolyphony = -1; // the polyphony the first voice-mode item names

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceSection)
};
