#pragma once

#include <JuceHeader.h>

#include "ui/TextField.h"

#include <functional>

/** The small dialog for typing a route's exact amount in percent. The editor binds each opening to one
    route (onApply checks that the route is still the one shown) and hides it through onClose. */
class RouteAmountPanel : public juce::Component
{
public:
    RouteAmountPanel();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Apply: reads the typed amount; a refused text or a refused apply keeps the panel open with its
        message, an applied one closes it. */
    void parseRouteAmount();

    ui::TextField valueEditor;
    juce::TextButton applyButton { "Apply" };
    juce::TextButton cancelButton { "Cancel" };
    juce::Label titleLabel;
    juce::Label errorLabel;

    /** Takes the amount -1..1; returns whether it was applied. */
    std::function<bool (float)> onApply;
    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RouteAmountPanel)
};
