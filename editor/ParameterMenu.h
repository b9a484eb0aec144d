#pragma once

#include <JuceHeader.h>

#include "editor/RouteMenuEntry.h"

#include <vector>

class VornProcessor;

namespace vorn::menu
{

/** Item IDs of the parameter menu (route items are 100 + 4 x route + action). */
enum ParameterMenuItem
{
    learnItem = 1,
    cancelLearnItem = 2,
    removeAssignmentItem = 3,
    removeAllAssignmentsItem = 4,
    assignedLineItem = 10,
    firstRouteItem = 100
};

/** The right-click menu of a parameter and the routes it names. */
struct ParameterMenu
{
    juce::PopupMenu menu;
    std::vector<RouteMenuEntry> routes;
};

/** Builds the menu from the processor's current state: the parameter's display name as a section
    header; the route sub-menus of the routes reaching it; the assignment line (disabled) when the
    parameter has a controller; "MIDI Learn" (or "MIDI Learn (replace assignment)"); "Cancel MIDI
    Learn" while any parameter is armed; "Remove MIDI assignment" when the parameter has a controller;
    a separator; "Remove all MIDI assignments" when any parameter has one. The index must be 0-342. */
ParameterMenu buildParameterMenu (const VornProcessor& processor, int parameterIndex);

/** What the editor still has to do after a menu result was applied to the processor. */
struct ParameterMenuOutcome
{
    enum class FollowUp { none, routeAmountDialog, sourceWires };

    juce::String status;              // the status line's new text; empty leaves it as it is
    FollowUp followUp = FollowUp::none;
    int route = -1;                   // for routeAmountDialog
    int source = 0;                   // for sourceWires
    bool routeChanged = false;        // a route result matched: refresh the routing buttons and cables
};

/** Applies a chosen item: learn, cancel, remove one or all assignments, or act on a captured route
    while it still matches (mute and removal here; the amount dialog and the source wires are left to
    the editor). Dismissal (0) and every other result do nothing. */
ParameterMenuOutcome applyParameterMenuResult (VornProcessor& processor, int parameterIndex, int result,
                                               const std::vector<RouteMenuEntry>& routes);

} // namespace vorn::menu
