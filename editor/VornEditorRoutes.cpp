// Route rows and routing buttons of the editor.
#include "editor/MainPage.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"

#include <algorithm>

// Brings the twelve target boxes and their tooltips in line with the current parameter values.
void MainPage::refreshRouteRows()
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
        // Only oscillators with index 2 or higher can count as removed, when their enable
        // parameter is below 0.5; indices 0 and 1 keep the normal tooltip.
        const bool removed = oscillator >= 2 && raw (vorn::routerow::oscillatorEnableParameter (oscillator)) < 0.5f;
        const juce::String tip = removed ? vorn::routerow::removedTargetTooltipText : vorn::routerow::targetTooltipText;
        if (box.getTooltip() != tip)
            box.setTooltip (tip);
    }

    interaction.refreshSourceItems();
}

// Sets the undo, redo and mute buttons from the processor's state, without notification, so a
// refresh cannot trigger a mute edit.
void MainPage::refreshRoutingButtons()
{
    routingUndo.setEnabled (processor.canUndoRouteEdit());
    routingRedo.setEnabled (processor.canRedoRouteEdit());
    for (int r = 0; r < 12; ++r)
    {
        const auto values = vorn::routerow::readRouteValues (processor, r);
        auto& mute = routeMute[(size_t) r];
        mute.setToggleState (vorn::routerow::isMuted (values), juce::dontSendNotification);
        // A row with source 0 gets a disabled mute button; showRouteAmountDialog turns the same
        // rows away.
        mute.setEnabled (values.source > 0.5f);
    }
}

void MainPage::routeTargetChanged (int row)
{
    // The flag is set while refreshRouteRows runs, so a selection made by the refresh is not
    // written back as a user edit.
    if (refreshingRoutes || row < 0 || row >= 12)
        return;
    // Combo box ids start at 1 because 0 means no selection: id 1 is item 0, and no selection
    // gives -1, which writes nothing.
    const int item = routeTarget[(size_t) row].getSelectedId() - 1;
    if (item < 0)
        return;

    // One route edit for the whole target; each parameter is its own host gesture.
    processor.beginRouteEdit (-1);
    for (const auto& write : vorn::routerow::targetChoiceWrites (row, item))
        processor.setParameterViaHost (write.parameter, write.value);
    processor.commitRouteEdit();
}

void MainPage::showRouteAmountDialog (int route)
{
    // An open drag ends before the route is read, so the values and the revision below are those
    // after the drag.
    cableInteraction.finishAmountDrag();
    if (route < 0 || route >= 12)
        return;
    const auto values = vorn::routerow::readRouteValues (processor, route);
    const int source = vorn::routerow::sourceOf (values);
    if (source == 0)
        return;
    const int target = vorn::routerow::targetOf (values);
    // Source, target and revision go along to setRouteAmount, so an apply names the route as it
    // was at opening, not as it is when the user confirms.
    const int revision = processor.stateRevision.load();

    if (routeAmountPanel == nullptr)
    {
        // The panel is built on first use and then reused; it is added hidden and shown only once
        // it is filled and placed.
        routeAmountPanel = std::make_unique<RouteAmountPanel>();
        canvas.addChildComponent (*routeAmountPanel);
    }
    auto& panel = *routeAmountPanel;
    panel.titleLabel.setText ("Route " + vorn::routerow::routeCaption (route, target) + " / amount (%)",
                              juce::dontSendNotification);
    panel.valueEditor.setText (vorn::routerow::depthEntryText (values.depth), true);
    panel.errorLabel.setText ({}, juce::dontSendNotification);

    // Each opening binds the dialog to this route as it is now.
    panel.onApply = [this, route, source, target, revision] (float amount)
    {
        return processor.setRouteAmount (route, amount, source, target, revision);
    };
    // Closing hides the panel instead of deleting it, since the panel owns the very function that
    // is running here.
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
    // A component can take the keyboard focus only while it is on screen.
    if (window.isShowing())
        panel.valueEditor.grabKeyboardFocus();
}
