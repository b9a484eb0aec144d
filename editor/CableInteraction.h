#pragma once

#include <JuceHeader.h>

#include "editor/CableGeometry.h"
#include "editor/RouteMenuEntry.h"

class VornProcessor;

namespace vorn::cable
{

/** The gestures of the cable layer and its jacks, in canvas coordinates: dragging a new cable from a
    jack to a drop target, selecting a route's cable, the amount drag (one route edit and one host
    gesture from press to release) and the hovered target. A selection belongs to the route as it was
    when pressed and goes stale when the route or the sound's revision changed. Message thread. */
class CableInteraction
{
public:
    explicit CableInteraction (VornProcessor& processorToUse) : processor (processorToUse) {}
    ~CableInteraction() { finishAmountDrag(); }

    // A jack drag.
    /** A press on a jack whose row plays source (0: none, then no drag starts and false). */
    bool pressJack (int source, juce::Point<float> jackCentre, juce::Point<float> pointer);
    /** The pointer moved; target is the drop target under it, -1 none. */
    void dragJack (juce::Point<float> pointer, int target);

    struct JackDrop
    {
        JackRelease action = JackRelease::cancel;
        int source = 0;
        int route = -3; // connect: the processor's connectRoute result (0-11, -1 all used, -2 unavailable)
    };
    /** The release ends the drag: a click shows the source's wires, a drop on a target connects it. */
    JackDrop releaseJack (juce::Point<float> pointer, int target);

    bool isDraggingJack() const noexcept { return jackSource != 0; }
    int draggedSource() const noexcept { return jackSource; }
    int dropTarget() const noexcept { return jackTarget; }
    juce::Point<float> cableStart() const noexcept { return start; }
    juce::Point<float> cableEnd() const noexcept { return end; }

    // Selecting a cable and its amount.
    /** A press on route's cable selects the route as it is now; with amountDrag the drag begins at y. */
    void pressCable (int route, bool amountDrag, float y);
    /** 150 px up adds 1.0 to the depth (kept within -1..1). A selection gone stale, or hidden wiring,
        ends the drag and drops the selection: false. */
    bool dragAmount (float y, bool wiringShown);
    /** Ends an open amount drag: the gesture and the route edit close. */
    void finishAmountDrag();
    /** Ends the drag and forgets the selection (and the hovered target with hover true). */
    void clearSelection (bool hover = false);
    /** Drops a selection that went stale; true when there was one to drop. */
    bool dropStaleSelection();

    bool isSelectionCurrent() const;
    int selectedRoute() const noexcept { return route; }
    /** The selected route as a context menu names it. */
    RouteMenuEntry selectedEntry() const;
    int amountDragParameter() const noexcept { return dragParameter; }

    /** The route target under the mouse (-1 none), which highlights its cables. */
    void hover (int target) noexcept { hovered = target; }
    int hoveredTarget() const noexcept { return hovered; }

private:
    VornProcessor& processor;

    int jackSource = 0;
    int jackTarget = -1;
    juce::Point<float> start, end, pressPoint;

    int route = -1;
    int routeSource = 0;
    int routeTarget = -1;
    int routeRevision = -1;
    float dragStartY = 0.0f;
    float dragStartValue = 0.0f;
    int dragParameter = -1; // the depth parameter whose gesture is open, -1 none

    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE (CableInteraction)
};

} // namespace vorn::cable
