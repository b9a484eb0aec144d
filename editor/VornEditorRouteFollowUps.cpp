// What the parameter menu's route items open besides the route operations: the source's wiring and
// the exact amount entry.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"
#include "engine/routes/RouteCodes.h"

void VornEditor::showSourceWires (int source)
{
    // Close an open amount drag, as the wiring toggle does when it is switched off.
    if (amountDragParameter >= 0)
    {
        processor.parameterObjects[(size_t) amountDragParameter]->endChangeGesture();
        amountDragParameter = -1;
        processor.commitRouteEdit();
    }
    selectedRoute = -1;
    hoveredTarget = -1;
    wireSourceFilter.setSelectedId (juce::jlimit (0, vorn::modSourceCount - 1, source) + 1, juce::dontSendNotification);
    showWiring.setToggleState (true, juce::dontSendNotification);
    if (showWiring.onClick)
        showWiring.onClick();
    wireOverlay.repaint();
}

void VornEditor::showRouteAmountDialog (int route)
{
    // The exact amount entry belongs to the route rows; until it is there the item does nothing.
    juce::ignoreUnused (route);
}
