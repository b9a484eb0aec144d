#include "editor/RouteMenuItems.h"

namespace vorn::routerow
{

std::vector<RouteMenuEntry> appendRouteMenuItems (juce::PopupMenu& menu, const std::array<RouteValues, 12>& routes,
                                                  int parameter, int revision)
{
    std::vector<RouteMenuEntry> entries;
    for (int r = 0; r < 12; ++r)
    {
        const auto& values = routes[(size_t) r];
        const int source = sourceOf (values);
        if (source == 0 || targetOf (values) != parameter)
            continue;

        const bool muted = isMuted (values);
        entries.push_back ({ r, source, parameter, revision, muted });
        juce::PopupMenu sub;
        sub.addItem (100 + 4 * r, "Set amount...");
        sub.addItem (101 + 4 * r, muted ? "Unmute connection" : "Mute connection");
        sub.addItem (102 + 4 * r, "Remove connection");
        sub.addItem (103 + 4 * r, "Show only this source");
        menu.addSubMenu (routeMenuTitle (r, source, values.depth, muted), sub);
    }
    if (! entries.empty())
        menu.addSeparator();
    return entries;
}

bool decodeRouteMenuResult (int result, int& route, int& action) noexcept
{
    if (result < 100 || result >= 100 + 4 * 12)
        return false;
    route = (result - 100) / 4;
    action = (result - 100) % 4;
    return true;
}

} // namespace vorn::routerow
