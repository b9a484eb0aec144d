#pragma once

#include <JuceHeader.h>

#include "ui/CloseRequest.h"
#include "ui/TextField.h"

#include <functional>

/** The small dialog for typing a route's exact amount in percent. The editor binds each opening to one
    route (its apply function checks that the route is still the one shown) and hides it when it asks
    to close (Cancel, Escape, or an applied amount). */
class RouteAmountPanel : public juce::Component,
                         public ui::CloseRequest
{
public:
    RouteAmountPanel();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows a route's title and amount text, forgets an earlier message and binds Apply to `apply`,
        which takes the amount -1..1 and returns whether it was applied. */
    void bind (const juce::String& title, const juce::String& amountText, std::function<bool (float)> apply);
    /** Selects the amount text and gives it the keyboard focus when the panel shows. */
    void focusAmount();

    /** Apply: reads the typed amount; a refused text or a refused apply keeps the panel open with its
        message, an applied one closes it. */
    void parseRouteAmount();

private:
    ui::TextField valueEditor;
    juce::TextButton applyButton { "Apply" };
    juce::TextButton cancelButton { "Cancel" };
    juce::Label titleLabel;
    juce::Label errorLabel;
    std::function<bool (float)> onApply;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RouteAmountPanel)
};
