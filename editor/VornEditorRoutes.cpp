// Route rows and routing buttons of the editor.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"

void VornEditor::refreshRouteRows()
{
    const juce::ScopedValueSetter<bool> refreshing (refreshingRoutes, true);
    for (int r = 0; r < 12; ++r)
    {
        const auto route = vorn::routeParameters (r);
        auto value = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
        const int ext = vorn::routeCode (value (route.extraTarget), 32);
        const int inter = vorn::routeCode (value (route.interactionTarget), 4);
        int id = vorn::routeCode (value (route.mainTarget), 23) + 1;
        if (value (route.fxTarget) > 0.5f)
            id = vorn::routeCode (value (route.fxTarget), 20) + 60;
        else if (inter != 0)
            id = inter + 56;
        else if (ext != 0)
            id = ext + 24;
        if (routeTarget[(size_t) r].getSelectedId() != id)
            routeTarget[(size_t) r].setSelectedId (id, juce::dontSendNotification);
    }
}

void VornEditor::refreshRoutingButtons()
{
    routingUndo.setEnabled (processor.canUndoRouteEdit());
    routingRedo.setEnabled (processor.canRedoRouteEdit());
    for (int r = 0; r < 12; ++r)
        routeMute[(size_t) r].setToggleState (processor.rawParameters[(size_t) vorn::routeParameters (r).mute]->load() > 0.5f,
                                              juce::dontSendNotification);
}
