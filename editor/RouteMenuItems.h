#pragma once

#include <JuceHeader.h>

#include "editor/RouteMenuEntry.h"

#include <vector>

class VornProcessor;

namespace vorn::menu
{

/** Adds one sub-menu per route whose source is on and whose target is the parameter, numbered by
    route ("3: LFO 1 / 25.0%", " [muted]" when muted), with the items 100 + 4r "Set amount...",
    101 + 4r "Mute connection" (or "Unmute connection"), 102 + 4r "Remove connection" and 103 + 4r
    "Show only this source"; then one separator when any was added. Returns the captured routes in
    menu order. */
std::vector<RouteMenuEntry> addRouteMenuItems (juce::PopupMenu& menu, const VornProcessor& processor, int parameter);

/** The parameter whose menu a route target box opens: the destination selector that decides the
    route, i.e. fxDstN when above 0.5, else depthDstN when above 0.5, else extDstN when above 0.5,
    else dstN. -1 for a route outside 0-11. */
int routeTargetBoxMenuParameter (const VornProcessor& processor, int route);

} // namespace vorn::menu
