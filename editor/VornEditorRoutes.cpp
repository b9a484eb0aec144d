// Route rows, routing buttons and the parameter menu of the editor.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"

#include <algorithm>

void VornEditor::refreshRouteRows()
{
    // Selections, tooltips and item texts are set without notification and only when they differ, so
    // this never writes a parameter and may run on every tick.
    const juce::ScopedValueSetter<bool> refreshing (refreshingRoutes, true);
    auto raw = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };

    for (int r = 0; r < 12; ++r)
    {
        const auto values = vorn::routerow::readRouteValues (processor, r);
        auto& box = routeTarget[(size_t) r];
        const int id = vorn::routerow::targetItemId (values);
        if (box.getSelectedId() != id)
            box.setSelectedId (id, juce::dontSendNotification);

        const int oscillator = vorn::routerow::targetOscillator (vorn::routerow::targetOf (values));
        const bool removed = oscillator >= 2 && raw (vorn::routerow::oscillatorEnableParameter (oscillator)) < 0.5f;
        const juce::String tip = removed ? vorn::routerow::removedTargetTooltipText : vorn::routerow::targetTooltipText;
        if (box.getTooltip() != tip)
            box.setTooltip (tip);
    }

    int removedMask = 0;
    for (int k = 0; k < 4; ++k)
        if (raw (vorn::routerow::oscillatorEnableParameter (2 + k)) < 0.5f)
            removedMask |= 1 << k;
    for (const bool toB : { false, true })
        if (auto& box = choices[(size_t) (toB ? vorn::param::bModSource : vorn::param::aModSource)])
        {
            const auto texts = vorn::routerow::extraSourceItemTexts (toB, removedMask);
            for (int k = 0; k < 4; ++k)
                if (box->getItemText (k + 1) != texts[k])
                    box->changeItemText (k + 2, texts[k]);
        }
}

void VornEditor::refreshRoutingButtons()
{
    routingUndo.setEnabled (processor.canUndoRouteEdit());
    routingRedo.setEnabled (processor.canRedoRouteEdit());
    for (int r = 0; r < 12; ++r)
    {
        const auto values = vorn::routerow::readRouteValues (processor, r);
        auto& mute = routeMute[(size_t) r];
        mute.setToggleState (vorn::routerow::isMuted (values), juce::dontSendNotification);
        mute.setEnabled (values.source > 0.5f);
    }
}

void VornEditor::routeTargetChanged (int row)
{
    if (refreshingRoutes || row < 0 || row >= 12)
        return;
    const int item = routeTarget[(size_t) row].getSelectedId() - 1;
    if (item < 0)
        return;

    // One route edit for the whole target; each parameter is its own host gesture.
    processor.beginRouteEdit (-1);
    for (const auto& write : vorn::routerow::targetChoiceWrites (row, item))
        processor.setParameterViaHost (write.parameter, write.value);
    processor.commitRouteEdit();
}

std::vector<RouteMenuEntry> VornEditor::addRouteMenuItems (juce::PopupMenu& menu, int parameterIndex)
{
    return vorn::routerow::appendRouteMenuItems (menu, vorn::routerow::readAllRouteValues (processor), parameterIndex,
                                                 processor.stateRevision.load());
}

void VornEditor::handleRouteMenuItem (const std::vector<RouteMenuEntry>& entries, int result)
{
    int route = -1, action = -1;
    if (! vorn::routerow::decodeRouteMenuResult (result, route, action))
        return;
    const auto found = std::find_if (entries.begin(), entries.end(), [this, route] (const RouteMenuEntry& e)
    {
        return e.route == route && processor.routeMatches (e.route, e.source, e.target, e.revision);
    });
    if (found == entries.end())
        return; // the route changed since the menu opened

    const auto entry = *found;
    switch (action)
    {
        case 0: showRouteAmountDialog (entry.route); break;
        case 1: processor.setRouteMuted (entry.route, ! entry.muted, entry.source, entry.target, entry.revision); break;
        case 2: processor.disconnectRoute (entry.route, entry.source, entry.target, entry.revision); break;
        case 3: showSourceWires (entry.source); break;
        default: break;
    }
    refreshRoutingButtons();
    wireOverlay.repaint();
}

void VornEditor::showRouteAmountDialog (int route)
{
    finishAmountDrag();
    if (route < 0 || route >= 12)
        return;
    const auto values = vorn::routerow::readRouteValues (processor, route);
    const int source = vorn::routerow::sourceOf (values);
    if (source == 0)
        return;
    const int target = vorn::routerow::targetOf (values);
    const int revision = processor.stateRevision.load();

    if (routeAmountPanel == nullptr)
    {
        routeAmountPanel = std::make_unique<RouteAmountPanel>();
        canvas.addChildComponent (*routeAmountPanel);
    }
    auto& panel = *routeAmountPanel;
    panel.titleLabel.setText ("Route " + juce::String (route + 1) + " / " + vorn::parameterTable[(size_t) target].name
                                  + " / amount (%)", juce::dontSendNotification);
    panel.valueEditor.setText (vorn::routerow::depthEntryText (values.depth), true);
    panel.errorLabel.setText ({}, juce::dontSendNotification);

    // Each opening binds the dialog to this route as it is now.
    panel.onApply = [this, route, source, target, revision] (float amount)
    {
        return processor.setRouteAmount (route, amount, source, target, revision);
    };
    panel.onClose = [this]
    {
        routeAmountPanel->setVisible (false);
        refreshRoutingButtons();
        wireOverlay.repaint();
    };

    panel.setBounds (475, 365, 430, 184);
    panel.setVisible (true);
    panel.toFront (true);
    panel.valueEditor.selectAll();
    if (isShowing())
        panel.valueEditor.grabKeyboardFocus();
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
    auto routeEntries = addRouteMenuItems (menu, parameterIndex);
    if (key >= 0)
        menu.addItem (10, "Assigned: CC " + juce::String (key % 128) + " / channel " + juce::String (key / 128), false);
    menu.addItem (1, key >= 0 ? "MIDI Learn (replace assignment)" : "MIDI Learn");
    menu.addItem (2, "Cancel MIDI Learn", anyArmed);
    menu.addItem (3, "Remove MIDI assignment", key >= 0);
    menu.addSeparator();
    menu.addItem (4, "Remove all MIDI assignments", anyKey);

    juce::Component::SafePointer<juce::Component> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safe, parameterIndex, routeEntries] (int result)
                        {
                            if (auto* editor = getEditorFromSafePointer (safe))
                            {
                                if (result >= 100)
                                    editor->handleRouteMenuItem (routeEntries, result);
                                else
                                    editor->handleParameterMenuResult (parameterIndex, result);
                            }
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
