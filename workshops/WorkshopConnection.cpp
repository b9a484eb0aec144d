/*
 * Shows one modulation route as a row and turns slider drags and button clicks into processor
 * calls. refreshRow reads the route's parameters and stores its source, target and state revision;
 * the callbacks hand that snapshot back or check it through stillMatches, so an action meant for
 * one connection does not land on another. An amount drag opens a route edit and a host gesture
 * together, and finishAmountEdit closes both.
 */
#include "workshops/WorkshopConnection.h"

#include "ui/RouteRow.h"
#include "ui/Palette.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/parameters/ParameterCode.h"

WorkshopConnection::WorkshopConnection (VornProcessor& p, int r) : processor (&p), route (r)
{
    addAndMakeVisible (label);
    addAndMakeVisible (amountSlider);
    addAndMakeVisible (muteButton);
    addAndMakeVisible (removeButton);

    label.setFont (makeUiFont (11.0f, juce::Font::plain));
    label.setColour (juce::Label::textColourId, paletteText);

    amountSlider.setRange (-1.0, 1.0);
    amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    amountSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 58, 22);
    // The slider holds a fraction and shows a percentage: 0.25 reads "25.0%", and typing "25%"
    // gives 0.25 again.
    amountSlider.textFromValueFunction = [] (double value) { return juce::String (value * 100.0, 1) + "%"; };
    // Typed in percent: the leading number, the rest (a percent sign) ignored.
    setTypedValueReader (amountSlider, [] (const juce::String& text)
    {
        const auto percent = leadingNumberOf (text);
        return percent.has_value() ? std::optional<double> (*percent / 100.0) : std::nullopt;
    });
    // Rewrites the text box now that the percent formatter is installed.
    amountSlider.updateText();

    const juce::String number (route + 1);
    setComponentID ("expanded-route" + number);
    label.setComponentID ("expanded-routeCaption" + number);
    amountSlider.setComponentID ("expanded-routeAmount" + number);
    muteButton.setComponentID ("expanded-routeMute" + number);
    removeButton.setComponentID ("expanded-routeRemove" + number);
    muteButton.setTooltip ("Mute this connection; keep its amount.");
    removeButton.setTooltip ("Remove this connection. Routing Undo in the main editor restores it.");

    amountSlider.onDragStart = [this]
    {
        // A stale route opens nothing, so the value changes and drag end that follow are ignored.
        if (! stillMatches())
            return;
        amountEditOpen = true;
        processor->beginRouteEdit (depthParameter());
        processor->parameterObjects[(size_t) depthParameter()]->beginChangeGesture();
    };
    amountSlider.onValueChange = [this]
    {
        if (refreshing || ! amountEditOpen)
            return;
        if (! stillMatches())
        {
            // The route changed under the drag: close the edit before writing. Later movements
            // then stop at the amountEditOpen test.
            finishAmountEdit();
            return;
        }
        auto* depth = processor->parameterObjects[(size_t) depthParameter()];
        // The host call takes a normalised 0 to 1 value, so the plain amount is converted first.
        depth->setValueNotifyingHost (depth->convertTo0to1 ((float) amountSlider.getValue()));
    };
    amountSlider.onDragEnd = [this] { finishAmountEdit(); };

    muteButton.onClick = [this]
    {
        const auto mute = vorn::routeParameters (route).mute;
        // Passes the opposite of the current state: a stored 0 is below 0.5 and requests mute, a
        // stored 1 requests unmute.
        processor->setRouteMuted (route, processor->rawParameters[(size_t) mute]->load() < 0.5f, expectedSource,
                                  expectedTarget, expectedRevision);
        refreshRow();
    };
    removeButton.onClick = [this]
    {
        processor->disconnectRoute (route, expectedSource, expectedTarget, expectedRevision);
    };
}

WorkshopConnection::~WorkshopConnection()
{
    // Destruction in mid-drag must still end the host gesture and commit the route edit.
    finishAmountEdit();
}

int WorkshopConnection::depthParameter() const
{
    return vorn::routeParameters (route).depth;
}

bool WorkshopConnection::stillMatches() const
{
    return processor->routeMatches (route, expectedSource, expectedTarget, expectedRevision);
}

void WorkshopConnection::finishAmountEdit()
{
    // Several paths end an edit, so a repeat call must not end the gesture or commit twice.
    if (! amountEditOpen)
        return;
    processor->parameterObjects[(size_t) depthParameter()]->endChangeGesture();
    processor->commitRouteEdit();
    amountEditOpen = false;
}

void WorkshopConnection::refreshRow()
{
    // Has to run before the snapshot below is replaced, since stillMatches compares against the
    // old one.
    if (amountEditOpen && ! stillMatches())
        finishAmountEdit();
    // A drag on a matching route keeps its snapshot and slider position.
    if (amountEditOpen)
        return;

    const auto r = vorn::routeParameters (route);
    auto value = [this] (int parameter) { return processor->rawParameters[(size_t) parameter]->load(); };

    expectedSource = vorn::truncatedCode (value (r.source));
    expectedTarget = vorn::routeTargetParameter (value (r.mainTarget), value (r.extraTarget), value (r.interactionTarget),
                                                 value (r.fxTarget));
    expectedRevision = processor->stateRevision.load();

    label.setText (vorn::routerow::routeCaption (route, expectedTarget), juce::dontSendNotification);

    refreshing = true;
    amountSlider.setValue ((double) value (r.depth), juce::dontSendNotification);
    refreshing = false;

    muteButton.setToggleState (value (r.mute) > 0.5f, juce::dontSendNotification);
}

void WorkshopConnection::resized()
{
    // At width 200 the label ends at 138, mute spans 142 to 167 and remove 172 to 197.
    const int w = getWidth();
    label.setBounds (0, 0, w - 62, 23);
    muteButton.setBounds (w - 58, 0, 25, 23);
    removeButton.setBounds (w - 28, 0, 25, 23);
    amountSlider.setBounds (0, 26, w - 3, 29);
}
