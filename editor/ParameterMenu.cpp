/*
 * Builds a parameter's right-click menu and later applies the chosen item to the processor. The
 * routes captured while building must be handed back with the result, because route items carry
 * only a route number and an action. Work that needs a window is returned as a follow-up instead
 * of being done here.
 */
#include "editor/ParameterMenu.h"

#include "editor/MidiAssignments.h"
#include "editor/RouteMenuItems.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"

namespace vorn::menu
{

ParameterMenu buildParameterMenu (const VornProcessor& processor, int parameterIndex)
{
    jassert (parameterIndex >= 0 && parameterIndex < vorn::parameterCount);
    ParameterMenu result;
    auto& menu = result.menu;
    // Read once, so the items below agree with each other even if the mapping changes meanwhile. A
    // negative value means no controller is assigned.
    const int key = processor.midiCcMap[(size_t) parameterIndex].load();

    menu.addSectionHeader (vorn::parameterTable[(size_t) parameterIndex].name);
    result.routes = addRouteMenuItems (menu, processor, parameterIndex);
    if (key >= 0)
        menu.addItem (assignedLineItem, vorn::midi::assignedLineText (key), false);
    menu.addItem (learnItem, key >= 0 ? "MIDI Learn (replace assignment)" : "MIDI Learn");
    menu.addItem (cancelLearnItem, "Cancel MIDI Learn", processor.midiLearnArmed.load() >= 0);
    menu.addItem (removeAssignmentItem, "Remove MIDI assignment", key >= 0);
    menu.addSeparator();
    menu.addItem (removeAllAssignmentsItem, "Remove all MIDI assignments", vorn::midi::hasAnyMidiAssignment (processor));
    return result;
}

ParameterMenuOutcome applyParameterMenuResult (VornProcessor& processor, int parameterIndex, int result,
                                               const std::vector<RouteMenuEntry>& routes)
{
    ParameterMenuOutcome outcome;

    switch (result)
    {
        case learnItem:
            vorn::midi::armMidiLearn (processor, parameterIndex);
            outcome.status = "MIDI Learn: move a controller knob or fader.";
            return outcome;
        case cancelLearnItem:
            vorn::midi::cancelMidiLearn (processor);
            outcome.status = "MIDI Learn cancelled.";
            return outcome;
        case removeAssignmentItem:
            // An index outside the table removes nothing and leaves the status text empty.
            if (parameterIndex < 0 || parameterIndex >= vorn::parameterCount)
                return outcome;
            vorn::midi::removeMidiAssignment (processor, parameterIndex);
            outcome.status = "MIDI assignment removed.";
            return outcome;
        case removeAllAssignmentsItem:
            vorn::midi::clearMidiMappings (processor);
            outcome.status = "All MIDI assignments removed.";
            return outcome;
        default:
            break;
    }

    // Dismissal (0) and the IDs below the route items end here.
    if (result < firstRouteItem)
        return outcome;

    // Undoes the numbering 100 + 4 * route + action: item 122 gives 22 / 4 = route 5 and 22 % 4 =
    // action 2, disconnect.
    const int route = (result - firstRouteItem) / 4;
    const int action = (result - firstRouteItem) % 4;
    const RouteMenuEntry* entry = nullptr;
    // The routing may have changed while the menu was open, so the captured source, target and
    // revision must still match before anything is done.
    for (const auto& e : routes)
        if (e.route == route && processor.routeMatches (e.route, e.source, e.target, e.revision))
        {
            entry = &e;
            break;
        }

    if (entry == nullptr)
        return outcome;

    switch (action)
    {
        case 0:
            outcome.followUp = ParameterMenuOutcome::FollowUp::routeAmountDialog;
            outcome.route = route;
            break;
        case 1:
            // The new state is the opposite of what the menu showed, not of a fresh reading.
            processor.setRouteMuted (route, ! entry->muted, entry->source, entry->target, entry->revision);
            break;
        case 2:
            processor.disconnectRoute (route, entry->source, entry->target, entry->revision);
            break;
        default:
            outcome.followUp = ParameterMenuOutcome::FollowUp::sourceWires;
            outcome.source = entry->source;
            break;
    }

    // Set for the two follow-up actions as well, not just for mute and disconnect.
    outcome.routeChanged = true;
    return outcome;
}

} // namespace vorn::menu
