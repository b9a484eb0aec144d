#pragma once

#include <JuceHeader.h>

#include "editor/RouteMenuEntry.h"

#include <functional>
#include <vector>

class VornEditor;

/** The result callback of a parameter menu: holds a safe pointer to the editor, the parameter and the
    routes captured when the menu was built, and passes the chosen item to
    VornEditor::handleParameterMenuResult; nothing once the editor is gone. */
std::function<void (int)> makeParameterMenuCallback (VornEditor& editor, int parameterIndex,
                                                     std::vector<RouteMenuEntry> routes);
