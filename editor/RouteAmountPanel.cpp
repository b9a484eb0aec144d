/*
 * Turns typed text into a route amount and hands it to whichever function was bound last. bind
 * fills in the texts and stores that function, focusAmount prepares the field for typing, and
 * parseRouteAmount runs from both the Apply button and Return. The panel holds no route itself:
 * the bound function alone decides whether the amount still applies, and a refusal leaves the
 * panel open with a message.
 */
#include "editor/RouteAmountPanel.h"

#include "editor/RouteAmountText.h"
#include "ui/Palette.h"

RouteAmountPanel::RouteAmountPanel()
{
    setComponentID ("routeAmountPanel");
    for (juce::Component* c : std::initializer_list<juce::Component*> { &valueEditor, &applyButton, &cancelButton, &titleLabel, &errorLabel })
        addAndMakeVisible (c);

    valueEditor.setComponentID ("routeAmountValue");
    // Limits the length to 24 characters but not which characters can be typed; parseRouteAmount
    // refuses bad ones later with a message.
    valueEditor.setInputRestrictions (24);
    valueEditor.setTooltip ("Amount in percent, from -100 to 100. A trailing % is optional.");
    applyButton.setComponentID ("routeAmountApply");
    cancelButton.setComponentID ("routeAmountCancel");
    titleLabel.setComponentID ("routeAmountTitle");
    errorLabel.setComponentID ("routeAmountError");
    titleLabel.setColour (juce::Label::textColourId, paletteText);
    errorLabel.setColour (juce::Label::textColourId, paletteAccent1);

    applyButton.onClick = [this] { parseRouteAmount(); };
    cancelButton.onClick = [this] { requestClose(); };
    // Return acts as Apply and Escape as Cancel, at once (a triggered click would arrive later).
    valueEditor.onReturnKey = [this] { parseRouteAmount(); };
    valueEditor.onEscapeKey = [this] { requestClose(); };
}

void RouteAmountPanel::bind (const juce::String& title, const juce::String& amountText, std::function<bool (float)> apply)
{
    titleLabel.setText (title, juce::dontSendNotification);
    valueEditor.setText (amountText, true);
    errorLabel.setText ({}, juce::dontSendNotification);
    onApply = std::move (apply);
}

void RouteAmountPanel::focusAmount()
{
    // With the old amount selected, the first key typed replaces it. The focus is taken only while
    // showing, because JUCE asserts when a component that is not on screen grabs it.
    valueEditor.selectAll();
    if (isShowing())
        valueEditor.grabKeyboardFocus();
}

// For example, "25%" reaches the bound function as 0.25, while "150" gets the range message and
// the function is not called.
void RouteAmountPanel::parseRouteAmount()
{
    const auto amount = vorn::parseRouteAmountText (valueEditor.getText());
    if (! amount.has_value())
    {
        errorLabel.setText (vorn::routeAmountRangeMessage, juce::dontSendNotification);
        return;
    }
    // Without a bound function the amount counts as refused too, so the stale message appears and
    // the panel stays open.
    if (onApply && onApply (*amount))
    {
        requestClose();
        return;
    }
    errorLabel.setText (vorn::routeAmountStaleMessage, juce::dontSendNotification);
}

void RouteAmountPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (palettePanel);
    g.fillRoundedRectangle (bounds, 9.0f);
    g.setColour (paletteAccent1);
    // The 1.5 px line is centred on a path 1 px inside the edge, so its outer 0.75 px is not
    // clipped.
    g.drawRoundedRectangle (bounds.reduced (1.0f), 9.0f, 1.5f);
}

void RouteAmountPanel::resized()
{
    titleLabel.setBounds (18, 12, 394, 28);
    valueEditor.setBounds (22, 53, 386, 32);
    errorLabel.setBounds (18, 88, 394, 32);
    cancelButton.setBounds (206, 134, 96, 30);
    // Right edge 312 + 96 = 408, level with the value field's 22 + 386.
    applyButton.setBounds (312, 134, 96, 30);
}
