// Route rows, routing buttons and the parameter menu of the editor.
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

void VornEditor::showParameterMenu (int parameterIndex, juce::Component& target)
{
    if (parameterIndex < 0 || parameterIndex >= vorn::parameterCount)
        return;
    const int key = processor.midiCcMap[(size_t) parameterIndex].load();
    const bool anyArmed = processor.midiLearnArmed.load() >= 0;
    bool anyKey = false;
    for (const auto& k : processor.midiCcMap)
        anyKey = anyKey || k.load() >= 0;

    juce::PopupMenu menu;
    menu.addSectionHeader (vorn::parameterTable[(size_t) parameterIndex].name);
    if (key >= 0)
        menu.addItem (10, "Assigned: CC " + juce::String (key % 128) + " / channel " + juce::String (key / 128), false);
    menu.addItem (1, key >= 0 ? "MIDI Learn (replace assignment)" : "MIDI Learn");
    menu.addItem (2, "Cancel MIDI Learn", anyArmed);
    menu.addItem (3, "Remove MIDI assignment", key >= 0);
    menu.addSeparator();
    menu.addItem (4, "Remove all MIDI assignments", anyKey);

    juce::Component::SafePointer<juce::Component> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safe, parameterIndex] (int result)
                        {
                            if (auto* editor = getEditorFromSafePointer (safe))
                                editor->handleParameterMenuResult (parameterIndex, result);
                        });
}

void VornEditor::handleParameterMenuResult (int parameterIndex, int result)
{
    if (parameterIndex < 0 || parameterIndex >= vorn::parameterCount)
        return;
    switch (result)
    {
        case 1: processor.midiLearnArmed.exchange (parameterIndex); break;
        case 2: processor.midiLearnArmed.exchange (-1); break;
        case 3: processor.midiCcMap[(size_t) parameterIndex].exchange (-1); break;
        case 4:
            for (auto& k : processor.midiCcMap)
                k.exchange (-1);
            processor.midiLearnArmed.exchange (-1);
            break;
        default: break;
    }
}
