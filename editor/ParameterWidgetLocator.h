#pragma once

#include <JuceHeader.h>

/** Finds the widget that shows a parameter on the page (its knob or choice box), wherever it lives:
    the cables end on it and the knob menus open from it. The section or panel that owns the widget
    answers; nullptr when no widget shows the parameter or its page is not shown. */
class ParameterWidgetLocator
{
public:
    virtual ~ParameterWidgetLocator() = default;

    /** The parameter's widget when it exists, is visible and its page (the main page, or the panel
        the parameter lives on) is shown; otherwise nullptr. */
    virtual juce::Component* findShownParameterWidget (int parameter) const = 0;
};
