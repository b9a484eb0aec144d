#pragma once

#include <JuceHeader.h>

#include "editor/EnvelopeView.h"
#include "editor/LiveViewGates.h"
#include "editor/PageLayout.h"
#include "editor/PageState.h"
#include "editor/ParameterWidgets.h"

class VornProcessor;

/** The two modulation envelopes: the picture of the one shown, the selector, Expand and the four knobs
    of each. Its widgets lie on the canvas. */
class ModEnvelopeSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The selector asks for envelope page 0-1. */
        virtual void modEnvelopePageAsked (int page) = 0;
        /** Expand asks for the shown envelope's modulation workshop. */
        virtual void modEnvelopeWorkshopAsked() = 0;
    };

    ModEnvelopeSection (VornProcessor& processor, Listener& listener, ParameterWidgets::MenuOpener openMenu);
    ~ModEnvelopeSection();

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    void place (const vorn::page::PageLayout& layout);
    /** Points the picture at the envelope page shown. */
    void showPage (const vorn::page::PageState& state);
    /** Repaints the picture when the envelope or its level moved. */
    void tick (vorn::page::TickRepaintLog& log);

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    EnvelopeView& view() noexcept { return envelopeView; }
    juce::ComboBox& selector() noexcept { return envSelect; }
    juce::Button& expandButton() noexcept { return expand; }

private:
    EnvelopeView envelopeView;
    juce::ComboBox envSelect;
    juce::TextButton expand { "Expand" };
    ParameterWidgets knobs;
    vorn::page::EnvelopeViewGate viewGate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModEnvelopeSection)
};
