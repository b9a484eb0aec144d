#pragma once

#include "workshops/ModulationGraphGestures.h"

#include <JuceHeader.h>

#include <functional>

class ModulationEditSession;
class VornProcessor;

/** The modulation workshop's graph: paints the source's contour, table, sequencer lanes or envelope
    with the playhead, and hands each mouse gesture to the editor of the mode it shows, which edits
    the workshop's session and keeps the gesture's state. After a breakpoint release or removal it
    tells onBreakpointGestureEnded; after any other release onGestureEnded (the page's controls
    show the values the gesture wrote). */
class ModulationGraph : public juce::Component
{
public:
    ModulationGraph (VornProcessor& processor, ModulationEditSession& session, ModulationGraphSelection& selection,
                     std::function<int()> snapChoice);
    ~ModulationGraph() override;

    /** The plot in the graph's coordinates. */
    juce::Rectangle<float> getPlotArea() const;
    /** The mode the session's source is edited in now. */
    ModulationGraphMode getMode() const;
    /** Forgets the gesture in progress (after a preset or a stale edit). */
    void forgetGesture();

    std::function<void()> onBreakpointGestureEnded, onGestureEnded;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    VornProcessor& processor;
    ModulationEditSession& session;
    ModulationGraphSelection& selection;
    BreakpointGesture breakpointGesture;
    DrawingGesture drawingGesture;
    SequencerGesture sequencerGesture;
    EnvelopeGesture envelopeGesture;

    ModulationGraphGesture& getGesture (ModulationGraphMode mode) noexcept;
    void handleGesture (GesturePhase phase, const juce::MouseEvent& event);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationGraph)
};
