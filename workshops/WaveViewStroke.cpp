// Drawing on a wave view with the mouse: a stroke is drawn into the view's own buffer and, on
// release, committed as one new bank or table (one undo step), unless the source changed meanwhile.
#include "workshops/WaveView.h"

#include "engine/VornProcessor.h"
#include "workshops/FrameEdits.h"
#include "workshops/StrokeGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
const char* const strokeContourRefusalText = "Use Expand to edit breakpoints or explicitly convert to drawing.";
const char* const strokeCancelledText = "Drawing cancelled because the source changed.";
const char* const strokeCommittedText = "Drawing updated. Undo / redo available in Expand.";
} // namespace

// Returns the installed object itself, not a copy, since endStroke compares its address with the
// captured one.
std::shared_ptr<const vorn::Bank> WaveView::currentBank() const
{
    if (isMotionLayer() || layerIndex > 5)
        return nullptr;
    return std::atomic_load (&processor.banks[(size_t) layerIndex]);
}

void WaveView::mouseDown (const juce::MouseEvent& e)
{
    if (isContourMode())
    {
        reportStatus (strokeContourRefusalText);
        return;
    }
    if (! e.mods.isLeftButtonDown() || ! getDrawingArea().contains (e.position) || layerIndex < -4 || layerIndex > 5)
        return;

    if (isMotionLayer())
    {
        // Holding the captured object does more than keep its data: while it is held no new table
        // can get its address, so the pointer comparison at release reliably tells whether the
        // source was replaced. The same goes for capturedBank.
        capturedTable = std::atomic_load (&processor.tables[(size_t) (-layerIndex - 1)]);
        if (capturedTable == nullptr)
            return;
        // The buffer starts as a copy of the source, so steps the stroke does not touch keep their
        // values.
        std::copy (capturedTable->begin(), capturedTable->end(), motionBuffer.begin());
    }
    else
    {
        capturedBank = currentBank();
        if (capturedBank == nullptr)
            return;
        const int frames = capturedBank->framesInUse();
        // Taken from the captured bank and fixed for the whole stroke: moving the scan parameter
        // while drawing does not change which frame is written.
        strokeFrame = std::clamp ((int) std::lround ((float) (frames - 1) * scanValue()), 0, std::max (frames - 1, 0));
        drawBuffer = capturedBank->frames[(size_t) strokeFrame];
    }

    // Without this reset the first point would be joined to the index where the previous stroke
    // ended.
    lastIndex = -1;
    strokeLayer = layerIndex;
    strokeActive = true;
    drawStrokePoint (e.position);
}

void WaveView::mouseDrag (const juce::MouseEvent& e)
{
    if (strokeActive)
        drawStrokePoint (e.position);
}

void WaveView::mouseUp (const juce::MouseEvent&)
{
    if (strokeActive)
        endStroke();
}

void WaveView::drawStrokePoint (juce::Point<float> position)
{
    const auto area = getDrawingArea();
    // Goes by strokeLayer, not layerIndex, so the stroke stays in its own buffer when the view is
    // switched to another layer before the release.
    const bool motion = strokeLayer < 0;
    const bool sequencer = strokeLayer == -4;
    const int points = motion ? (sequencer ? getSequenceCellCount() : 32) : vorn::Bank::frameSize;
    const int index = vorn::strokePointIndex (position.x, area, points, sequencer);
    const float value = vorn::strokePointValue (position.y, area);

    vorn::fillStrokeSegment (motion ? motionBuffer.data() : drawBuffer.data(), lastIndex, index, value);
    lastIndex = index;
    repaint();
}

void WaveView::endStroke()
{
    strokeActive = false;

    // After a switch the capture belongs to another source, so the layers are compared first; the
    // source check below can then use layerIndex.
    bool cancelled = isContourMode() || layerIndex != strokeLayer;
    if (! cancelled)
    {
        if (isMotionLayer())
            cancelled = std::atomic_load (&processor.tables[(size_t) (-layerIndex - 1)]) != capturedTable;
        else
            cancelled = currentBank() != capturedBank;
    }

    if (cancelled)
    {
        reportStatus (strokeCancelledText);
        capturedBank.reset();
        capturedTable.reset();
        repaint();
        return;
    }

    // Installs directly instead of through commitBank, so the scan parameter stays where it is.
    // The new bank is made from the captured one, which the check above found still installed.
    if (isMotionLayer())
        currentSession().install (motionBuffer);
    else
        currentSession().install (vorn::withCleanedFrame (*capturedBank, strokeFrame, drawBuffer.data()));
    capturedBank.reset();
    capturedTable.reset();
    showEdit (strokeCommittedText);
}
