#pragma once

#include <JuceHeader.h>

#include "editor/LiveViewGates.h"
#include "editor/PageLayout.h"
#include "editor/PageState.h"
#include "editor/ParameterWidgets.h"
#include "workshops/WaveView.h"

class VornProcessor;

/** The motion sources: the drawing view of LFO 1-3 and the sequencer with its selector, shape box,
    Expand and Undo, and the knobs and boxes of each source's page. Its widgets lie on the canvas. */
class MotionSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The selector asks for motion page 0-3 (3 = the sequencer). */
        virtual void motionPageAsked (int page) = 0;
        /** Expand asks for the modulation workshop of the shown source. */
        virtual void motionWorkshopAsked() = 0;
        /** The view edited its source and says so. */
        virtual void motionWaveEdited (const juce::String& status) = 0;
    };

    MotionSection (VornProcessor& processor, Listener& listener, ParameterWidgets::MenuOpener openMenu);
    ~MotionSection();

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    void place (const vorn::page::PageLayout& layout);
    /** Points the view and the selector at the motion page shown. */
    void showPage (const vorn::page::PageState& state);
    /** Repaints the view when its picture moved and enables Undo where there is a step. */
    void tick (const vorn::page::TickInputs& inputs, vorn::page::TickRepaintLog& log);

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    /** The LFO and sequencer view (the page repaints it). */
    WaveView& view() noexcept { return drawView; }

private:
    Listener& listener;
    WaveView drawView;
    juce::ComboBox lfoSelect;
    juce::ComboBox shape;
    juce::TextButton expand { "Expand" };
    juce::TextButton undo { "Undo" };
    ParameterWidgets knobs;
    vorn::page::WaveViewGate viewGate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MotionSection)
};
