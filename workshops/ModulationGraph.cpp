/*
 * Turns mouse events on the modulation graph into edits of the session and into callbacks for the
 * surrounding controls. Each event goes through handleGesture, which looks up the mode from the
 * session's source, passes the position and the plot to that mode's gesture object, and acts on
 * the follow-up it returns. The gesture objects share one session, and the breakpoint and
 * sequencer ones also move the selection that painting highlights.
 */
#include "workshops/ModulationGraph.h"

#include "engine/VornProcessor.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationSources.h"

// The processor, session and selection are held by reference and must outlive the graph.
ModulationGraph::ModulationGraph (VornProcessor& p, ModulationEditSession& s, ModulationGraphSelection& sel, std::function<int()> snapChoice)
    : processor (p),
      session (s),
      selection (sel),
      breakpointGesture (s, sel, std::move (snapChoice)),
      drawingGesture (s),
      sequencerGesture (s, sel),
      envelopeGesture (s)
{
}

ModulationGraph::~ModulationGraph() = default;

// Gestures and painting both take their plot from here, so a painted point and its mouse target
// share one rectangle.
juce::Rectangle<float> ModulationGraph::getPlotArea() const
{
    return getModulationPlotArea (getLocalBounds().toFloat(), session.getSource());
}

ModulationGraphMode ModulationGraph::getMode() const
{
    const int source = session.getSource();
    if (isLfoSource (source))
        return session.readContour().enabled ? ModulationGraphMode::breakpoints : ModulationGraphMode::drawing;
    return source == sequencerSource ? ModulationGraphMode::sequencer : ModulationGraphMode::envelope;
}

ModulationGraphGesture& ModulationGraph::getGesture (ModulationGraphMode mode) noexcept
{
    switch (mode)
    {
        case ModulationGraphMode::breakpoints: return breakpointGesture;
        case ModulationGraphMode::drawing: return drawingGesture;
        case ModulationGraphMode::sequencer: return sequencerGesture;
        case ModulationGraphMode::envelope: break;
    }
    return envelopeGesture;
}

// Clears all four gestures, not just the current mode's, because the source or the contour's
// enabled flag may have changed since the press.
void ModulationGraph::forgetGesture()
{
    for (ModulationGraphGesture* gesture : { (ModulationGraphGesture*) &breakpointGesture, (ModulationGraphGesture*) &drawingGesture,
                                             (ModulationGraphGesture*) &sequencerGesture, (ModulationGraphGesture*) &envelopeGesture })
        gesture->forget();
}

void ModulationGraph::mouseDown (const juce::MouseEvent& e) { handleGesture (GesturePhase::press, e); }
void ModulationGraph::mouseDrag (const juce::MouseEvent& e) { handleGesture (GesturePhase::drag, e); }
void ModulationGraph::mouseUp (const juce::MouseEvent& e) { handleGesture (GesturePhase::release, e); }

void ModulationGraph::handleGesture (GesturePhase phase, const juce::MouseEvent& event)
{
    switch (getGesture (getMode()).handle (phase, event.position, event.mods.isRightButtonDown(), getPlotArea()))
    {
        case GraphFollowUp::nothing: break;
        case GraphFollowUp::repaint: repaint(); break;
        case GraphFollowUp::breakpointControls:
            if (onBreakpointGestureEnded)
                onBreakpointGestureEnded();
            break;
        case GraphFollowUp::pageControls:
            // Clears the cell, lane or node kept from this stroke; the breakpoint gesture resets
            // its own index on release.
            forgetGesture();
            if (onGestureEnded)
                onGestureEnded();
            break;
    }
}
