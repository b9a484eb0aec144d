/*
 * Links the breakpoint fields, the curve mode box and the delete button to the LFO contour. Each
 * change reads the whole contour from the processor, alters the selected point and writes the
 * contour back inside an edit. In the other direction refreshBreakpointControls shows the selected
 * point, with updatingControls raised so that the handlers ignore the update.
 */
#include "workshops/ModulationWorkshop.h"

#include "engine/VornProcessor.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationSources.h"

#include <algorithm>

juce::Rectangle<float> ModulationWorkshop::getPlotArea() const
{
    return graph.getPlotArea();
}

bool ModulationWorkshop::isBreakpointMode() const
{
    return graph.getMode() == ModulationGraphMode::breakpoints;
}

void ModulationWorkshop::applyBreakpointField (int field)
{
    if (updatingControls || ! isLfoSource (source))
        return;

    // During a slider drag the edit is already open and stays open until the drag ends. A typed
    // value finds none, so it gets one of its own and forms a single undo step.
    const bool ownEdit = ! edits.isEditOpen();
    if (ownEdit)
        beginEdit();

    if (isEditCurrent())
    {
        auto contour = processor.readContour (source);
        // The selection may be older than the contour just read, so it is limited to the points
        // that exist.
        const int i = std::clamp (selection.point, 0, (int) contour.count - 1);
        const auto& p = contour.points[(size_t) i];
        const float value = (float) breakpointFields[(size_t) field].getValue();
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

    beginEdit();
    if (isEditCurrent())
    {
        auto contour = processor.readContour (source);
        const int i = std::clamp (selection.point, 0, (int) contour.count - 1);
        // Hold is stored as a special curve value. Going back to "Curve" takes the number in the
        // curve field, which refreshBreakpointControls sets to 0 for a held point.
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
    removeInteriorBreakpoint (contour, selection.point);
    // The point count may have dropped, so the index is limited to the new last point before the
    // controls use it.
    selection.point = std::min (selection.point, (int) contour.count - 1);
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

    // Tools and shapes work on the drawn table, so they are disabled while an LFO is in breakpoint
    // mode.
    for (auto& button : toolButtons)
        button.setEnabled (! lfo || ! bp);
    shapeBox.setEnabled (! lfo || ! bp);
    if (lfo)
        hintLabel.setText (getLfoHint (bp), juce::dontSendNotification);

    // Visibility is settled by now; the values are left alone during an edit so that a drag is not
    // overwritten.
    if (! bp || edits.isEditOpen())
        return;

    const auto contour = processor.readContour (source);
    const int count = contour.count;
    selection.point = selection.point < 0 ? 0 : std::min (selection.point, count - 1);
    const auto& p = contour.points[(size_t) selection.point];
    const bool interior = selection.point > 0 && selection.point < count - 1;
    const bool last = selection.point == count - 1;
    const bool hold = p.curve == vorn::Breakpoints::holdCurve;

    updatingControls = true;
    breakpointFields[0].setValue (p.x, juce::dontSendNotification);
    breakpointFields[1].setValue (p.y, juce::dontSendNotification);
    breakpointFields[2].setValue (hold ? 0.0 : (double) p.curve, juce::dontSendNotification);
    curveModeBox.setSelectedId (hold ? 2 : 1, juce::dontSendNotification);
    // The end points keep their times and cannot be deleted. The last point has no outgoing
    // segment, so its curve and mode are disabled too.
    breakpointFields[0].setEnabled (interior);
    deletePointButton.setEnabled (interior);
    breakpointFields[2].setEnabled (! hold && ! last);
    curveModeBox.setEnabled (! last);
    updatingControls = false;
}
