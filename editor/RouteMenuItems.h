#pragma once

#include <JuceHeader.h>

#include "editor/RouteRow.h"

#include <array>
#include <vector>

/** One route offered in a context menu, as it was when the menu was built. A menu result acts on the
    route only while VornProcessor::routeMatches still holds for these values. */
struct RouteMenuEntry
{
    int route = -1;
    int source = 0;
    int target = -1;   // parameter index
    int revision = 0;  // VornProcessor::stateRevision when the menu was built
    bool muted = false;
};

namespace vorn::routerow
{

/** Adds to a knob's menu one sub-menu per route (in route order) whose source is not Off and whose
    target is the parameter, followed by one separator when there was any; item ids 100 + 4 x route +
    action (0 "Set amount...", 1 mute or unmute, 2 "Remove connection", 3 "Show only this source").
    Returns the routes added. */
std::vector<RouteMenuEntry> appendRouteMenuItems (juce::PopupMenu& menu, const std::array<RouteValues, 12>& routes,
                                                  int parameter, int revision);

/** A knob menu result of 100 or more split into its route and action (0-3); false for other results. */
bool decodeRouteMenuResult (int result, int& route, int& action) noexcept;

} // namespace vorn::routerow
