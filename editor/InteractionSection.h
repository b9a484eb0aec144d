#pragma once

#include <JuceHeader.h>

#include "editor/PageLayout.h"
#include "editor/PageState.h"
#include "editor/ParameterWidgets.h"

class VornProcessor;

/** The row between the oscillators and the envelopes: the modulator/carrier controls (route, PM, FM,
    ring, sub, noise), the output gain, and the view of extra sources C-F into A and B, with the button
    that switches between the two. Its widgets lie on the canvas. */
class InteractionSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The button asks to switch between the modulator/carrier row and the extra sources. */
        virtual void interactionsViewToggleAsked() = 0;
    };

    InteractionSection (VornProcessor& processor, Listener& listener, ParameterWidgets::MenuOpener openMenu);
    ~InteractionSection();

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    void place (const vorn::page::PageLayout& layout);
    /** Names the button after the view shown. */
    void showPage (const vorn::page::PageState& state);
    /** Marks the extra sources whose oscillator is removed; the texts are made again only when the
        removed oscillators changed (the tick asks every time). */
    void refreshSourceItems();

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    juce::Button& viewButton() noexcept { return interactionsButton; }

private:
    VornProcessor& processor;
    juce::TextButton interactionsButton { "C-F > A/B..." };
    ParameterWidgets knobs;
    int shownRemovedMask = -1; // the removed oscillators the source items last said

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractionSection)
};
