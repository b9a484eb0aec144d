/*
 * Builds the route part of a parameter's context menu and finds which parameter a route's target
 * box stands for. Both functions read the processor's current raw parameter values and change
 * nothing in it. The entries returned beside the menu record what was offered, so that a later
 * menu result can be checked against the state.
 */
#include "editor/RouteMenuItems.h"

#include "ui/RouteRow.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

#include <cmath>

namespace vorn::menu
{

std::vector<RouteMenuEntry> addRouteMenuItems (juce::PopupMenu& menu, const VornProcessor& processor, int parameter)
{
    std::vector<RouteMenuEntry> entries;
    auto value = [&processor] (int index) { return processor.rawParameters[(size_t) index]->load(); };

    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto p = vorn::routeParameters (r);
        // Truncated like routeMatches reads it, so that a captured entry can match again.
        const float sourceValue = value (p.source);
        // The bound keeps the cast defined: a NaN or a huge value fails the comparison and becomes
        // 0, which the next test skips as no source.
        const int source = std::abs (sourceValue) < 1.0e6f ? (int) sourceValue : 0;
        if (source == 0)
            continue;
        if (vorn::routeTargetParameter (value (p.mainTarget), value (p.extraTarget), value (p.interactionTarget),
                                        value (p.fxTarget)) != parameter)
            continue;

        const bool muted = value (p.mute) > 0.5f;
        entries.push_back ({ r, source, parameter, processor.stateRevision.load(), muted });

        juce::PopupMenu routeMenu;
        // Each route owns four consecutive ids: route 2 has 108 to 111, so (id - 100) / 4 gives
        // the route and the remainder gives the action.
        routeMenu.addItem (100 + 4 * r, "Set amount...");
        routeMenu.addItem (101 + 4 * r, muted ? "Unmute connection" : "Mute connection");
        routeMenu.addItem (102 + 4 * r, "Remove connection");
        routeMenu.addItem (103 + 4 * r, "Show only this source");

        menu.addSubMenu (vorn::routerow::routeMenuTitle (r, source, value (p.depth), muted), routeMenu);
    }

    if (! entries.empty())
        menu.addSeparator();
    return entries;
}

// Picks the first selector above 0.5 in the order fx, interaction, extra, and falls back to the
// main target when none is set. With extra and interaction both set, the interaction selector is
// returned. The result is the selector's own parameter index, not the parameter the route acts on;
// a route out of range gives -1.
int routeTargetBoxMenuParameter (const VornProcessor& processor, int route)
{
    if (route < 0 || route >= vorn::routeCount)
        return -1;

    const auto p = vorn::routeParameters (route);
    for (const int selector : { p.fxTarget, p.interactionTarget, p.extraTarget })
        if (processor.rawParameters[(size_t) selector]->load() > 0.5f)
            return selector;
    return p.mainTarget;
}

} // namespace vorn::menu
