#pragma once

#include "ui/GesturePhase.h"

#include <JuceHeader.h>

#include <array>
#include <functional>

class ModulationEditSession;

/** The four ways the modulation graph is edited: an LFO's breakpoint contour (while enabled), an
    LFO's drawn table, the sequencer's lanes, and an envelope's three nodes. */
enum class ModulationGraphMode { breakpoints, drawing, sequencer, envelope };

/** What the workshop brings up to date after one gesture event: nothing, the graph, the breakpoint
    controls (after a breakpoint release or removal), or the page's controls (after any other release). */
enum class GraphFollowUp { nothing, repaint, breakpointControls, pageControls };

/** The workshop's selections a gesture moves: the sequencer step and the contour point. */
struct ModulationGraphSelection
{
    int step = 0;
    int point = 0;
};

/** The editor of one graph mode: turns the events of a gesture (a press, drags, a release) at
    positions in the graph into one edit of the session, so one gesture is one undo step. It keeps
    the gesture's state (the dragged node, the last cell, the lane) between events. */
class ModulationGraphGesture
{
public:
    explicit ModulationGraphGesture (ModulationEditSession& editSession) : session (editSession) {}
    virtual ~ModulationGraphGesture() = default;

    /** One event at position in the graph whose plot is plot; rightButton is the press's button. */
    virtual GraphFollowUp handle (GesturePhase phase, juce::Point<float> position, bool rightButton, juce::Rectangle<float> plot) = 0;
    /** Forgets the gesture in progress: drags that follow edit nothing until the next press. */
    virtual void forget() = 0;

protected:
    ModulationEditSession& session;

    /** The steps the drawing, sequencer and envelope editors share: a release commits the edit and
        answers false; a press opens an edit. The caller then goes on only while the edit is current
        (isEditCurrent commits an edit that a change from elsewhere made stale). */
    bool continueStroke (GesturePhase phase);

    JUCE_DECLARE_NON_COPYABLE (ModulationGraphGesture)
};

/** Breakpoints: a press picks the point under the mouse or inserts one at the snapped time (a right
    press removes an interior point instead); drags move it. */
class BreakpointGesture final : public ModulationGraphGesture
{
public:
    BreakpointGesture (ModulationEditSession& session, ModulationGraphSelection& selection, std::function<int()> snapChoice);
    GraphFollowUp handle (GesturePhase phase, juce::Point<float> position, bool rightButton, juce::Rectangle<float> plot) override;
    void forget() override { dragIndex = -1; }

private:
    ModulationGraphSelection& selection;
    std::function<int()> snapChoice; // the snap box's item
    int dragIndex = -1;
};

/** Drawing: a stroke writes the table's cells along the mouse, filling the cells it skips. */
class DrawingGesture final : public ModulationGraphGesture
{
public:
    using ModulationGraphGesture::ModulationGraphGesture;
    GraphFollowUp handle (GesturePhase phase, juce::Point<float> position, bool rightButton, juce::Rectangle<float> plot) override;
    void forget() override { lastCell = -1; }

private:
    int lastCell = -1;
    float lastValue = 0.0f;
};

/** The sequencer: a press picks the lane (VALUE, GATE, CHANCE, TIE) the stroke then writes along
    the steps; a press on TIE toggles the step's tie and the stroke spreads that value. */
class SequencerGesture final : public ModulationGraphGesture
{
public:
    SequencerGesture (ModulationEditSession& session, ModulationGraphSelection& selection);
    GraphFollowUp handle (GesturePhase phase, juce::Point<float> position, bool rightButton, juce::Rectangle<float> plot) override;
    void forget() override;

private:
    ModulationGraphSelection& selection;
    int activeLane = -1, lastCell = -1;
    float lastValue = 0.0f, tieValue = 0.0f;
};

/** An envelope: a press picks the nearest node of the envelope as it stood (attack peak,
    decay/sustain, release end); drags set its times (and the sustain level) on that preview's span. */
class EnvelopeGesture final : public ModulationGraphGesture
{
public:
    using ModulationGraphGesture::ModulationGraphGesture;
    GraphFollowUp handle (GesturePhase phase, juce::Point<float> position, bool rightButton, juce::Rectangle<float> plot) override;
    void forget() override { dragIndex = -1; }

private:
    int dragIndex = -1;
    double previewSpan = 1.0;
    std::array<float, 4> dragEnvelope {};
};
