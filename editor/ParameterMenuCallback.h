#pragma once

#include <JuceHeader.h>

#include "editor/RouteMenuEntry.h"

#include <functional>
#include <vector>

class MainPage;

/** The result callback of a parameter menu: holds a safe pointer to the editor window, the parameter and the
    routes captured when the menu was built, and passes the chosen item to
    MainPage::handleParameterMenuResult; nothing once the window is gone. */
std::function<void (int)> makeParameterMenuCallback (MainPage& editor, int parameterIndex,
                                                     std::vector<RouteMenuEntry> routes);
