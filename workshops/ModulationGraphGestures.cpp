/*
 * Turns presses, drags and releases into edits of the session, with one class for each mode of the
 * graph. A press opens an edit, presses and drags change values only while that edit is current,
 * and a release commits it; the returned value tells the graph what to refresh. Contours and
 * tables are read as copies, changed and written back whole, while gate, chance, tie and envelope
 * values go in as single parameters.
 */
#include "workshops/ModulationGraphGestures.h"

#include "engine/parameters/ParameterTable.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationTools.h"

#include <algorithm>

using namespace vorn::param;

bool ModulationGraphGesture::continueStroke (GesturePhase phase)
{
    if (phase == GesturePhase::release)
    {
        session.commitEdit();
        return false;
    }
    if (phase == GesturePhase::press)
        session.beginEdit();
    return true;
}

BreakpointGesture::BreakpointGesture (ModulationEditSession& s, ModulationGraphSelection& sel, std::function<int()> snap)
    : ModulationGraphGesture (s), selection (sel), snapChoice (std::move (snap))
{
}

GraphFollowUp BreakpointGesture::handle (GesturePhase phase, juce::Point<float> position, bool rightButton, juce::Rectangle<float> plot)
{
    if (phase == GesturePhase::release)
    {
        session.commitEdit();
        dragIndex = -1;
        return GraphFollowUp::breakpointControls;
    }
    if (phase == GesturePhase::press)
        session.beginEdit();
    if (! session.isEditCurrent())
        return GraphFollowUp::nothing;

    auto contour = session.readContour();
    float t = plot.getWidth() > 0.0f ? std::clamp ((position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const float v = plot.getHeight() > 0.0f ? std::clamp (1.0f - 2.0f * (position.y - plot.getY()) / plot.getHeight(), -1.0f, 1.0f)
                                            : 0.0f;
    const int snapId = snapChoice();

    if (phase == GesturePhase::press)
    {
        dragIndex = hitTestBreakpoint (contour, plot, position);
        if (dragIndex >= 0)
            selection.point = dragIndex;

        // A right press acts on the point under the mouse or, when none is in reach, on the point
        // already selected; the end points stay. The edit is committed at once, and the cleared
        // drag index keeps later drags from moving a point.
        if (rightButton)
        {
            removeInteriorBreakpoint (contour, selection.point);
            // A selection left over from a longer contour would otherwise lie past the end.
            selection.point = std::min (selection.point, (int) contour.count - 1);
            dragIndex = -1;
            session.writeContourInEdit (contour);
            session.commitEdit();
            return GraphFollowUp::breakpointControls;
        }

        if (dragIndex < 0)
        {
            // A time that snaps to an end is refused: 0.1 on 4 divisions rounds to 0,
            // insertBreakpoint returns -1 and the drags after this press move nothing.
            const int inserted = insertBreakpoint (contour, snapBreakpointTime (t, snapId), v);
            if (inserted >= 0)
                dragIndex = selection.point = inserted;
        }
    }

    // A press comes through here as well, which stores an inserted point and moves a picked one to
    // the mouse. moveBreakpoint limits the snapped time to the neighbours, so a point can stop at
    // a neighbour's x instead of on the grid.
    if (dragIndex >= 0 && dragIndex < contour.count)
    {
        t = snapBreakpointTime (t, snapId);
        moveBreakpoint (contour, dragIndex, t, v);
        session.writeContourInEdit (contour);
    }
    return GraphFollowUp::repaint;
}

GraphFollowUp DrawingGesture::handle (GesturePhase phase, juce::Point<float> position, bool, juce::Rectangle<float> plot)
{
    if (! continueStroke (phase))
        return GraphFollowUp::pageControls;
    // Without this, the first cell would be joined by a line to the end of the previous stroke.
    if (phase == GesturePhase::press)
        lastCell = -1;
    if (! session.isEditCurrent())
        return GraphFollowUp::nothing;

    const float tx = plot.getWidth() > 0.0f ? std::clamp ((position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const float ty = plot.getHeight() > 0.0f ? std::clamp ((position.y - plot.getY()) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    // The right edge gives 32 * 1 = 32, which is held to the last cell.
    const int c = std::min ((int) (32.0f * tx), 31);
    const float y = 1.0f - 2.0f * ty;

    auto table = session.readTable();
    strokeDrawing (table, lastCell, lastValue, c, y);
    session.writeTableInEdit (table);
    lastValue = y;
    lastCell = c;
    return GraphFollowUp::repaint;
}

SequencerGesture::SequencerGesture (ModulationEditSession& s, ModulationGraphSelection& sel) : ModulationGraphGesture (s), selection (sel) {}

void SequencerGesture::forget()
{
    activeLane = -1;
    lastCell = -1;
}

GraphFollowUp SequencerGesture::handle (GesturePhase phase, juce::Point<float> position, bool, juce::Rectangle<float> plot)
{
    if (! continueStroke (phase))
        return GraphFollowUp::pageControls;

    const float rawTy = plot.getHeight() > 0.0f ? (position.y - plot.getY()) / plot.getHeight() : 0.0f;
    if (phase == GesturePhase::press)
    {
        lastCell = -1;
        // The lane is chosen once, at the press, so a drag that leaves it goes on writing the same
        // lane.
        activeLane = getSequencerLane (rawTy);
    }
    if (activeLane < 0 || ! session.isEditCurrent())
        return GraphFollowUp::nothing;

    const float tx = plot.getWidth() > 0.0f ? std::clamp ((position.x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) : 0.0f;
    const float ty = std::clamp (rawTy, 0.0f, 1.0f);
    const int n = sequencerStepCount (session.getValue (seqSteps));
    const int c = std::min ((int) ((float) n * tx), n - 1);
    selection.step = c;

    const float f = getSequencerLaneLevel (activeLane, ty);
    float value = f;
    if (activeLane == 0)
        value = 2.0f * f - 1.0f;
    else if (activeLane == 3)
    {
        // Toggled only at the press, so the whole stroke spreads one value instead of flipping
        // each step it crosses. lastValue then equals tieValue, and the interpolation below stays
        // constant.
        if (phase == GesturePhase::press)
            tieValue = session.getValue (seqTie1 + c) > 0.5f ? 0.0f : 1.0f;
        value = tieValue;
    }

    // The first event has no earlier step and writes just c; the from == c test below also avoids
    // a division by 0. From step 3 at 0 to step 5 at 1, step 4 gets 0.5.
    const int from = lastCell >= 0 ? lastCell : c;
    auto table = session.readTable();
    // Lane 0 lives in the table, so its -1 is never used as an index. The other lanes rely on
    // successive steps having successive parameter indices.
    const int laneFirst[] = { -1, seqGate1, seqChance1, seqTie1 };
    for (int j = std::min (from, c); j <= std::max (from, c); ++j)
    {
        const float vj = from == c ? value : lastValue + (value - lastValue) * (float) (j - from) / (float) (c - from);
        if (activeLane == 0)
            table[(size_t) j] = vj;
        else
            session.setParameterInEdit (laneFirst[activeLane] + j, vj);
    }
    if (activeLane == 0)
        session.writeTableInEdit (table);

    lastValue = value;
    lastCell = c;
    return GraphFollowUp::repaint;
}

GraphFollowUp EnvelopeGesture::handle (GesturePhase phase, juce::Point<float> position, bool, juce::Rectangle<float> plot)
{
    if (! continueStroke (phase))
        return GraphFollowUp::pageControls;

    const auto e = getEnvelopeParameters (session.getSource());
    if (phase == GesturePhase::press)
    {
        // The values and the span are kept from the press, so the time scale does not shift under
        // the mouse while the drag changes them.
        dragEnvelope = { session.getValue (e.attack), session.getValue (e.decay), session.getValue (e.sustain), session.getValue (e.release) };
        const EnvelopePreview preview { dragEnvelope[0], dragEnvelope[1], dragEnvelope[2], dragEnvelope[3] };
        previewSpan = preview.getSpan();
        dragIndex = findNearestEnvelopeNode (preview, plot, position);
    }
    if (dragIndex < 0 || ! session.isEditCurrent())
        return GraphFollowUp::nothing;

    const float tx = plot.getWidth() > 0.0f ? (position.x - plot.getX()) / plot.getWidth() : 0.0f;
    const float ty = plot.getHeight() > 0.0f ? std::clamp ((position.y - plot.getY()) / plot.getHeight(), 0.0f, 1.0f) : 0.0f;
    const double time = (double) tx * previewSpan;
    // Decay and release are measured from where their own stage starts. With attack 0.1, decay 0.3
    // and release 0.6 the span is 2.24; moving the release end to 0.75 of the width gives 1.68 -
    // 0.1 - 0.3 - 1 = 0.28.
    const double a0 = dragEnvelope[0], d0 = dragEnvelope[1];

    if (dragIndex == 0)
        session.setParameterInEdit (e.attack, (float) time);
    else if (dragIndex == 1)
    {
        session.setParameterInEdit (e.decay, (float) (time - a0));
        session.setParameterInEdit (e.sustain, 1.0f - ty);
    }
    else
        session.setParameterInEdit (e.release, (float) (time - a0 - d0 - 1.0));
    return GraphFollowUp::repaint;
}
