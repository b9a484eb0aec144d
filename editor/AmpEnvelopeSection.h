#pragma once

#include <JuceHeader.h>

#include "editor/EnvelopeView.h"
#include "editor/LiveViewGates.h"
#include "editor/PageLayout.h"
#include "editor/ParameterWidgets.h"

class VornProcessor;

/** The amplitude envelope: its picture, Expand and its four knobs. Its widgets lie on the canvas. */
class AmpEnvelopeSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** Expand asks for the amplitude envelope's modulation workshop. */
        virtual void ampEnvelopeWorkshopAsked() = 0;
    };

    AmpEnvelopeSection (VornProcessor& processor, Listener& listener, ParameterWidgets::MenuOpener openMenu);
    ~AmpEnvelopeSection();

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    void place (const vorn::page::PageLayout& layout);
    /** Repaints the picture when the envelope moved. */
    void tick (vorn::page::TickRepaintLog& log);

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    EnvelopeView& view() noexcept { return envelopeView; }
    juce::Button& expandButton() noexcept { return expand; }

private:
    EnvelopeView envelopeView;
    juce::TextButton expand { "Expand" };
    ParameterWidgets knobs;
    vorn::page::EnvelopeViewGate viewGate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpEnvelopeSection)
};
