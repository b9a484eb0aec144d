// The editor's parameter menu: MIDI learn and the routes that reach a parameter.
#include "editor/MainPage.h"

#include "editor/ParameterMenu.h"
#include "editor/ParameterMenuCallback.h"
#include "engine/VornProcessor.h"

// The callback owns the route list the menu was built from, so an item number is still looked up
// in that same list if the routes change while the menu is open.
std::function<void (int)> makeParameterMenuCallback (MainPage& editor, int parameterIndex,
                                                     std::vector<RouteMenuEntry> routes)
{
    // The menu closes later, perhaps after the page has gone. The safe pointer turns null when the
    // window is deleted, and the result is then dropped.
    juce::Component::SafePointer<juce::Component> safe (&editor.window);
    return [safe, parameterIndex, routes = std::move (routes)] (int result)
    {
        if (auto* e = getPageFromSafePointer (safe))
            e->handleParameterMenuResult (parameterIndex, result, routes);
    };
}

void MainPage::showParameterMenu (int parameterIndex, juce::Component& target)
{
    if (parameterIndex < 0 || parameterIndex >= vorn::parameterCount)
        return;

    auto built = vorn::menu::buildParameterMenu (processor, parameterIndex);
    built.menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                              makeParameterMenuCallback (*this, parameterIndex, std::move (built.routes)));
}

void MainPage::handleParameterMenuResult (int parameterIndex, int result, const std::vector<RouteMenuEntry>& routes)
{
    using FollowUp = vorn::menu::ParameterMenuOutcome::FollowUp;
    // A dismissed menu arrives here too, as result 0, and is passed on unfiltered.
    const auto outcome = vorn::menu::applyParameterMenuResult (processor, parameterIndex, result, routes);

    if (outcome.status.isNotEmpty())
        footer.post (outcome.status);

    if (outcome.followUp == FollowUp::routeAmountDialog)
        showRouteAmountDialog (outcome.route);
    else if (outcome.followUp == FollowUp::sourceWires)
        showSourceWires (outcome.source);

    // This comes after the follow-up, so the buttons and wires are redrawn from the routes as they
    // stand at the end.
    if (outcome.routeChanged)
    {
        refreshRoutingButtons();
        wireOverlay.repaint();
    }
}
