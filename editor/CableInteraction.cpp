/*
 * Turns pointer positions into new routes and depth changes. A jack drag runs from pressJack()
 * through dragJack() to releaseJack(), which connects the route. pressCable() notes the route's
 * source, target and the state revision, and later calls compare the processor with these notes
 * before acting.
 */
#include "editor/CableInteraction.h"

#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"

namespace vorn::cable
{

bool CableInteraction::pressJack (int source, juce::Point<float> jackCentre, juce::Point<float> pointer)
{
    jackSource = source;
    jackTarget = -1;
    pressPoint = pointer;
    start = jackCentre;
    end = pointer;
    return source != 0;
}

void CableInteraction::dragJack (juce::Point<float> pointer, int target)
{
    if (jackSource == 0)
        return;
    end = pointer;
    jackTarget = target;
}

CableInteraction::JackDrop CableInteraction::releaseJack (juce::Point<float> pointer, int target)
{
    JackDrop drop;
    drop.source = jackSource;
    if (jackSource == 0)
        return drop;

    end = pointer;
    jackTarget = target;
    drop.action = classifyJackRelease (pressPoint.getDistanceFrom (end), target);
    // The result may be negative when no route was made, so callers must check it before using it
    // as an index.
    if (drop.action == JackRelease::connect)
        drop.route = processor.connectRoute (jackSource, target);
    if (drop.action != JackRelease::showSourceWires)
        jackTarget = -1;
    jackSource = 0;
    return drop;
}

void CableInteraction::pressCable (int pressed, bool amountDrag, float y)
{
    // An earlier drag is closed first; otherwise its gesture and route edit would stay open once
    // dragParameter is overwritten.
    finishAmountDrag();
    const auto values = routerow::readRouteValues (processor, pressed);
    route = pressed;
    routeSource = routerow::sourceOf (values);
    routeTarget = routerow::targetOf (values);
    routeRevision = processor.stateRevision.load();

    if (amountDrag)
    {
        const int depth = routeParameters (pressed).depth;
        dragStartY = y;
        dragStartValue = values.depth;
        // The edit opens before the gesture, and finishAmountDrag() closes them in reverse order.
        processor.beginRouteEdit (depth);
        dragParameter = depth;
        processor.parameterObjects[(size_t) depth]->beginChangeGesture();
    }
}

bool CableInteraction::dragAmount (float y, bool wiringShown)
{
    // Without an open drag nothing was dropped, hence true.
    if (dragParameter < 0)
        return true;
    if (! wiringShown || ! isSelectionCurrent())
    {
        clearSelection();
        return false;
    }
    // Counted from the press, not from the last move: starting at 0.2 with y = 300, a pointer at
    // 225 gives 0.2 + 75 / 150 = 0.7.
    const float amount = juce::jlimit (-1.0f, 1.0f, dragStartValue + (dragStartY - y) / 150.0f);
    auto* parameter = processor.parameterObjects[(size_t) dragParameter];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (amount));
    return true;
}

void CableInteraction::finishAmountDrag()
{
    // Makes repeated calls harmless; the destructor, a new press and clearSelection() all come
    // through here.
    if (dragParameter < 0)
        return;
    processor.parameterObjects[(size_t) dragParameter]->endChangeGesture();
    dragParameter = -1;
    processor.commitRouteEdit();
}

void CableInteraction::clearSelection (bool hover)
{
    finishAmountDrag();
    route = -1;
    if (hover)
        hovered = -1;
}

bool CableInteraction::dropStaleSelection()
{
    if (route < 0 || isSelectionCurrent())
        return false;
    clearSelection();
    return true;
}

bool CableInteraction::isSelectionCurrent() const
{
    // The range is checked before the route is read, so -1 never reaches readRouteValues().
    if (route < 0 || route >= 12 || processor.stateRevision.load() != routeRevision)
        return false;
    const auto values = routerow::readRouteValues (processor, route);
    return routerow::sourceOf (values) == routeSource && routerow::targetOf (values) == routeTarget;
}

RouteMenuEntry CableInteraction::selectedEntry() const
{
    // The clamp protects just this read; without a selection the returned entry still carries
    // route -1.
    const auto values = routerow::readRouteValues (processor, juce::jlimit (0, 11, route));
    return { route, routeSource, routeTarget, routeRevision, routerow::isMuted (values) };
}

} // namespace vorn::cable
