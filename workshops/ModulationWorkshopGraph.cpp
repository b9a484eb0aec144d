/*
 * Turns mouse gestures on the graph into edits of the current source: breakpoints or a drawn table
 * for an LFO, four lanes for the sequencer, and draggable nodes for an envelope. A press opens an
 * edit, drags write into it and the release commits it, so the three must arrive in that order.
 * Between events the gesture lives in shared state such as the dragged index, the last cell and
 * its value, while the data itself is read afresh from the processor each time.
 */
#include "workshops/ModulationWorkshop.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationSources.h"
#include "workshops/ModulationTools.h"

#include <algorithm>

using namespace vorn::param;

ModulationWorkshop::Graph::Graph (ModulationWorkshop& owner) : workshop (owner) {}
ModulationWorkshop::Graph::~Graph() = default;
// The action codes used by the handlers are 0 for press, 1 for drag and 2 for release.
void ModulationWorkshop::Graph::mouseDown (const juce::MouseEvent& e) { workshop.handleGraphMouse (e, 0); }
void ModulationWorkshop::Graph::mouseDrag (const juce::MouseEvent& e) { workshop.handleGraphMouse (e, 1); }
void ModulationWorkshop::Graph::mouseUp (const juce::MouseEvent& e) { workshop.handleGraphMouse (e, 2); }
void ModulationWorkshop::Graph::paint (juce::Graphics& g) { workshop.paintGraph (g); }

juce::Rectangle<float> ModulationWorkshop::getPlotArea() const
{
    return getModulationPlotArea (graph.getLocalBounds().toFloat(), source);
}

bool ModulationWorkshop::isBreakpointMode() const
{
    // The mode is read from the contour on each call, so a change made by undo or a preset takes
    // effect without a second flag to keep in step.
    return isLfoSource (source) && processor.readContour (source).enabled;
}

void ModulationWorkshop::handleGraphMouse (const juce::MouseEvent& event, int action)
{
    if (isLfoSource (source))
    {
        if (processor.readContour (source).enabled)
            handleBreakpointMouse (event, action);
        else
            handleDrawingMouse (event, action);
    }
    else if (source == sequencerSource)
        handleSequencerMouse (event, action);
    else
        handleEnvelopeMouse (event, action);
}

void ModulationWorkshop::handleBreakpointMouse (const juce::MouseEvent& event, int action)
{
    // The release is handled before anything else, so the edit is closed even if it is no longer
    // current. It is committed before the refresh, which skips the point values while an edit is
    // open.
    if (action == 2)
    {
        commitEdit();
        dragIndex = -1;
        refreshBreakpointControls();
        return;
    }
    if (action == 0)
        beginEdit();
    // Once the edit is no longer current, the remaining drag events must not write.
    if (! isEditCurrent())
        return;

    const auto plot = getPlotArea();
    const auto position = event.position;
    auto contour = processor.readContour (source);
    // Maps the mouse to time 0..1 and value +1 at the top to -1 at the bottom: a quarter of the
    // way down gives 0.5. An empty plot gives 0 instead of a division by zero.
    float t = plot.getWidth() > 0.0f ? std::clamp ((position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const float v = plot.getHeight() > 0.0f ? std::clamp (1.0f - 2.0f * (position.y - plot.getY()) / plot.getHeight(), -1.0f, 1.0f)
                                            : 0.0f;
    const int snapId = snapBox.getSelectedId();

    if (action == 0)
    {
        dragIndex = hitTestBreakpoint (contour, plot, position);
        if (dragIndex >= 0)
            selectedPoint = dragIndex;

        // A right press is a complete edit of its own: it removes, commits and returns. With
        // dragIndex at -1, the drag events that follow have no point to move.
        if (event.mods.isRightButtonDown())
        {
            removeInteriorBreakpoint (contour, selectedPoint);
            selectedPoint = std::min (selectedPoint, (int) contour.count - 1);
            dragIndex = -1;
            writeContourInEdit (contour);
            commitEdit();
            refreshBreakpointControls();
            return;
        }

        if (dragIndex < 0)
        {
            // A press on empty space adds a point and takes hold of it, so the same gesture can go
            // on to drag it. A negative result means that nothing was inserted, and the gesture
            // then moves nothing.
            const int inserted = insertBreakpoint (contour, snapBreakpointTime (t, snapId), v);
            if (inserted >= 0)
                dragIndex = selectedPoint = inserted;
        }
    }

    // The contour is read again for each event and may have fewer points than at the press, so the
    // index is checked every time.
    if (dragIndex >= 0 && dragIndex < contour.count)
    {
        t = snapBreakpointTime (t, snapId);
        moveBreakpoint (contour, dragIndex, t, v);
        writeContourInEdit (contour);
    }
    graph.repaint();
}

// Shared start and end of the non-breakpoint gestures. It returns false on release, when
// everything is already done and the caller must stop. The commit comes before the page controls
// are rebuilt, so they show the final values.
bool ModulationWorkshop::startGraphGesture (int action)
{
    if (action == 2)
    {
        commitEdit();
        resetDragState();
        buildSourceControls();
        return false;
    }
    if (action == 0)
    {
        beginEdit();
        // -1 marks that this stroke has no previous cell yet, so it is not joined to the end of
        // the last one.
        lastCell = -1;
    }
    return true;
}

void ModulationWorkshop::handleDrawingMouse (const juce::MouseEvent& event, int action)
{
    if (! startGraphGesture (action) || ! isEditCurrent())
        return;

    const auto plot = getPlotArea();
    const float tx = plot.getWidth() > 0.0f ? std::clamp ((event.position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const float ty = plot.getHeight() > 0.0f ? std::clamp ((event.position.y - plot.getY()) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    // The right edge gives 32, one past the last cell, so it is limited to 31.
    const int c = std::min ((int) (32.0f * tx), 31);
    const float y = 1.0f - 2.0f * ty;

    auto table = readModulationTable (processor, source);
    // Passes the previous cell and value along with the new ones, so they may be updated only
    // after the stroke.
    strokeDrawing (table, lastCell, lastValue, c, y);
    writeTableInEdit (table);
    lastValue = y;
    lastCell = c;
    graph.repaint();
}

void ModulationWorkshop::handleSequencerMouse (const juce::MouseEvent& event, int action)
{
    if (! startGraphGesture (action))
        return;

    const auto plot = getPlotArea();
    const float rawTy = plot.getHeight() > 0.0f ? (event.position.y - plot.getY()) / plot.getHeight() : 0.0f;
    // The lane is chosen at the press and kept for the gesture, so a drag that strays into another
    // lane goes on editing the first. The unclamped height is used so that the lane test sees
    // positions outside the plot.
    if (action == 0)
        activeLane = getSequencerLane (rawTy);
    if (activeLane < 0 || ! isEditCurrent())
        return;

    const float tx = plot.getWidth() > 0.0f ? std::clamp ((event.position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const float ty = std::clamp (rawTy, 0.0f, 1.0f);
    const int n = sequencerStepCount (edits.getValue (seqSteps));
    // With 16 steps, the middle of the plot gives step 8 and the right edge is limited to 15.
    const int c = std::min ((int) ((float) n * tx), n - 1);
    selectedStep = c;

    const float f = getSequencerLaneLevel (activeLane, ty);
    float value = f;
    // The value lane is bipolar: a level of 0.75 becomes 0.5.
    if (activeLane == 0)
        value = 2.0f * f - 1.0f;
    else if (activeLane == 3)
    {
        // The press flips the tie under the mouse and the drag paints that same state over further
        // steps, instead of flipping each one.
        if (action == 0)
            tieValue = edits.getValue (seqTie1 + c) > 0.5f ? 0.0f : 1.0f;
        value = tieValue;
    }

    // A fast drag can skip steps, so the ones between are filled in along a straight line: from
    // step 2 at 0 to step 6 at 1, step 4 gets 0.5. The first event has no previous cell and covers
    // only its own step.
    const int from = lastCell >= 0 ? lastCell : c;
    auto table = readModulationTable (processor, 3);
    // Lane 0 lives in the table and has no parameters, so its -1 is a placeholder that the loop
    // does not use.
    const int laneFirst[] = { -1, seqGate1, seqChance1, seqTie1 };
    for (int j = std::min (from, c); j <= std::max (from, c); ++j)
    {
        const float vj = from == c ? value : lastValue + (value - lastValue) * (float) (j - from) / (float) (c - from);
        if (activeLane == 0)
            table[(size_t) j] = vj;
        else
            setParameterInEdit (laneFirst[activeLane] + j, vj);
    }
    // The table goes out once, after the loop has filled in the steps.
    if (activeLane == 0)
        writeTableInEdit (table);

    lastValue = value;
    lastCell = c;
    graph.repaint();
}

void ModulationWorkshop::handleEnvelopeMouse (const juce::MouseEvent& event, int action)
{
    if (! startGraphGesture (action))
        return;

    const auto plot = getPlotArea();
    const auto e = getEnvelopeParameters (source);
    if (action == 0)
    {
        // The times and the level are frozen at the press. Later drags are worked out from these,
        // not from values that the gesture itself has already changed.
        dragEnvelope = { edits.getValue (e.attack), edits.getValue (e.decay), edits.getValue (e.sustain), edits.getValue (e.release) };
        const EnvelopePreview preview { dragEnvelope[0], dragEnvelope[1], dragEnvelope[2], dragEnvelope[3] };
        // The time scale stays fixed for the gesture too; recomputing it after each write would
        // move the time under a resting mouse.
        previewSpan = preview.getSpan();
        dragIndex = findNearestEnvelopeNode (preview, plot, event.position);
    }
    if (dragIndex < 0 || ! isEditCurrent())
        return;

    // The horizontal position is not clamped, so dragging past the right edge gives times longer
    // than the span shown.
    const float tx = plot.getWidth() > 0.0f ? (event.position.x - plot.getX()) / plot.getWidth() : 0.0f;
    const float ty = plot.getHeight() > 0.0f ? std::clamp ((event.position.y - plot.getY()) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    const double time = (double) tx * previewSpan;
    // Each node's time is measured from the end of the stage before it. Release also leaves out
    // the fixed sustain stretch of 1: with attack 0.5, decay 1.5 and the mouse at 4, release
    // becomes 1.
    const double a0 = dragEnvelope[0], d0 = dragEnvelope[1];

    if (dragIndex == 0)
        setParameterInEdit (e.attack, (float) time);
    else if (dragIndex == 1)
    {
        // The decay node moves on both axes: across sets the decay time, up and down sets the
        // sustain level, with 1 at the top.
        setParameterInEdit (e.decay, (float) (time - a0));
        setParameterInEdit (e.sustain, 1.0f - ty);
    }
    else
        setParameterInEdit (e.release, (float) (time - a0 - d0 - 1.0));
    graph.repaint();
}

void ModulationWorkshop::applyBreakpointField (int field)
{
    if (updatingControls || ! isLfoSource (source))
        return;

    // Only the call that opened the edit may commit it; closing a drag's edit here would split the
    // drag into many undo steps.
    const bool ownEdit = ! edits.isEditOpen();
    if (ownEdit)
        beginEdit();

    if (isEditCurrent())
    {
        auto contour = processor.readContour (source);
        const int i = std::clamp (selectedPoint, 0, (int) contour.count - 1);
        const auto& p = contour.points[(size_t) i];
        const float value = (float) breakpointFields[(size_t) field].getValue();
        // Time and value go through moveBreakpoint with the other coordinate unchanged, while the
        // curve has no neighbours to respect and is set directly.
        if (field == 0)
            moveBreakpoint (contour, i, value, p.y);
        else if (field == 1)
            moveBreakpoint (contour, i, p.x, value);
        else
            contour.points[(size_t) i].curve = value;
        writeContourInEdit (contour);
    }

    if (ownEdit)
        commitEdit();
}

void ModulationWorkshop::applyCurveMode()
{
    if (updatingControls || ! isLfoSource (source))
        return;

    // A choice in the box is a single action, so it always has its own edit from start to commit.
    beginEdit();
    if (isEditCurrent())
    {
        auto contour = processor.readContour (source);
        const int i = std::clamp (selectedPoint, 0, (int) contour.count - 1);
        contour.points[(size_t) i].curve = curveModeBox.getSelectedId() == 2 ? vorn::Breakpoints::holdCurve
                                                                             : (float) breakpointFields[2].getValue();
        writeContourInEdit (contour);
    }
    commitEdit();
}

void ModulationWorkshop::deleteSelectedPoint()
{
    if (! isLfoSource (source))
        return;

    beginEdit();
    auto contour = processor.readContour (source);
    removeInteriorBreakpoint (contour, selectedPoint);
    // After the last-but-one of 5 points is removed, index 3 stays valid and now refers to the end
    // point.
    selectedPoint = std::min (selectedPoint, (int) contour.count - 1);
    writeContourInEdit (contour);
    commitEdit();
    refreshBreakpointControls();
}

void ModulationWorkshop::refreshBreakpointControls()
{
    const bool lfo = isLfoSource (source);
    const bool bp = isBreakpointMode();

    convertButton.setVisible (lfo);
    convertButton.setButtonText (bp ? "To drawing..." : "To breakpoints");
    snapBox.setVisible (bp);
    deletePointButton.setVisible (bp);
    curveModeBox.setVisible (bp);
    for (auto& field : breakpointFields)
        field.setVisible (bp);

    for (auto& button : toolButtons)
        button.setEnabled (! lfo || ! bp);
    shapeBox.setEnabled (! lfo || ! bp);
    if (lfo)
        hintLabel.setText (getLfoHint (bp), juce::dontSendNotification);

    // Outside breakpoint mode there is no selected point to show, and during an edit the controls
    // must keep what the user is entering.
    if (! bp || edits.isEditOpen())
        return;

    const auto contour = processor.readContour (source);
    const int count = contour.count;
    // Brings the selection back into range after the contour has changed elsewhere, for example
    // through undo.
    selectedPoint = selectedPoint < 0 ? 0 : std::min (selectedPoint, count - 1);
    const auto& p = contour.points[(size_t) selectedPoint];
    const bool interior = selectedPoint > 0 && selectedPoint < count - 1;
    const bool last = selectedPoint == count - 1;
    const bool hold = p.curve == vorn::Breakpoints::holdCurve;

    updatingControls = true;
    breakpointFields[0].setValue (p.x, juce::dontSendNotification);
    breakpointFields[1].setValue (p.y, juce::dontSendNotification);
    // The hold marker is not a curve amount, so the field shows 0 and is disabled while the box
    // says "Step / hold".
    breakpointFields[2].setValue (hold ? 0.0 : (double) p.curve, juce::dontSendNotification);
    curveModeBox.setSelectedId (hold ? 2 : 1, juce::dontSendNotification);
    breakpointFields[0].setEnabled (interior);
    deletePointButton.setEnabled (interior);
    breakpointFields[2].setEnabled (! hold && ! last);
    curveModeBox.setEnabled (! last);
    updatingControls = false;
}
