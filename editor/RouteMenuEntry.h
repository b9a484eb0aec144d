#pragma once

/** One route named in a context menu, as it was when the menu was built. A menu result acts on it
    only while VornProcessor::routeMatches (route, source, target, revision) still holds. */
struct RouteMenuEntry
{
    int route = -1;    // 0-11
    int source = 0;    // ModSource code
    int target = -1;   // parameter index the route acts on
    int revision = 0;  // VornProcessor::stateRevision when the menu was built
    bool muted = false;
};
