// The route rows and macros, the routing buttons, the wiring view's controls, the exact amount dialog and the
// parameter menu.
#include "editor/ModulationSection.h"

#include "editor/ParameterMenu.h"
#include "editor/RouteMenuItems.h"
#include "ui/ParameterControl.h"
#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

namespace routerow = vorn::routerow;

// Sets up the widgets and their callbacks but adds none to the page; the add methods do that. The
// knobs' menu opener captures this section, so the section must outlive its knobs.
ModulationSection::ModulationSection (VornProcessor& processorToUse, juce::Component& pageToUse, Listener& listenerToUse)
    : processor (processorToUse), page (pageToUse), listener (listenerToUse),
      knobs (processorToUse, [this] (int parameter, juce::Component& target) { showParameterMenu (parameter, target); })
{
    pageBox.setComponentID ("routePage");
    pageBox.addItemList ({ "Routes 1 - 4", "Routes 5 - 8", "Routes 9 - 12" }, 1);
    pageBox.setSelectedId (1, juce::dontSendNotification);
    // The box asks for a page; the answer comes back through showRoutePage.
    pageBox.onChange = [this] { listener.modulationRoutePageAsked (pageBox.getSelectedId() - 1); };

    const auto targets = routerow::targetItemTexts();
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        auto& box = routeTarget[(size_t) r];
        box.setComponentID ("routeTarget" + juce::String (r + 1));
        box.addItemList (targets, 1);
        // The parameter is looked up at each click, since the menu depends on what the route holds
        // then.
        box.setRightClickCallback ([this, r] (const juce::MouseEvent&)
        {
            showParameterMenu (vorn::menu::routeTargetBoxMenuParameter (processor, r), routeTarget[(size_t) r]);
        });
        box.onChange = [this, r] { targetChosen (r); };

        auto& mute = routeMute[(size_t) r];
        mute.setButtonText ("M");
        mute.setComponentID ("routeMute" + juce::String (r + 1));
        mute.setTooltip ("Mute/unmute this connection without losing its amount.");
        mute.onClick = [this, r]
        {
            // Toggles from the parameter's value, not the button's look, so a host change since
            // the last refresh cannot invert the click. refreshButtons then brings the button into
            // line.
            const int m = vorn::routeParameters (r).mute;
            processor.setRouteParameter (m, processor.rawParameters[(size_t) m]->load() > 0.5f ? 0.0f : 1.0f);
            refreshButtons();
            listener.modulationRoutesChanged();
        };
    }
    // Rows are filled here so that the boxes show the current routes before the first tick.
    refreshRows();

    showWiring.setComponentID ("showWiring");
    showWiring.setClickingTogglesState (true);
    showWiring.setTooltip ("Show or hide assigned modulation cables. This changes the view only. Wires follow visible knobs; choose another oscillator to see its connections. Dragging a new cable remains available when hidden.");
    showWiring.onClick = [this] { wiringToggled(); };

    routingUndo.setComponentID ("routingUndo");
    routingRedo.setComponentID ("routingRedo");
    routingUndo.setTooltip ("Undo the last routing edit.");
    routingRedo.setTooltip ("Redo the last routing edit.");
    // Undo and redo share these steps. The listener hears of the edit before the routes change,
    // and again once rows and buttons show the result.
    auto moveHistory = [this] (bool undo)
    {
        listener.modulationRouteEditStarting();
        if (undo)
            processor.undoRouteEdit();
        else
            processor.redoRouteEdit();
        refreshRows();
        refreshButtons();
        listener.modulationRoutesChanged();
    };
    routingUndo.onClick = [moveHistory] { moveHistory (true); };
    routingRedo.onClick = [moveHistory] { moveHistory (false); };

    sourceFilter.setComponentID ("wireSourceFilter");
    sourceFilter.addItem ("Wires: all sources", 1);
    // Source 0 means no source, so its place, id 1, is taken by the entry for all sources. Source
    // s has id s + 1.
    for (int s = 1; s < vorn::modSourceCount; ++s)
        sourceFilter.addItem (vorn::modSourceNames[(size_t) s], s + 1);
    sourceFilter.setSelectedId (1, juce::dontSendNotification);
    sourceFilter.setTooltip ("Show wiring from one source. This changes the view only.");
    sourceFilter.onChange = [this] { showSourceWires (sourceFilter.getSelectedId() - 1); };

    refreshButtons();
}

ModulationSection::~ModulationSection() = default;

// Makes the source, amount and macro knobs. Later children lie above earlier ones, so the order in
// which the page calls the add methods decides what covers what.
void ModulationSection::addSourcesAndAmounts()
{
    std::vector<int> parameters;
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        parameters.push_back (vorn::routeParameters (r).source);
        parameters.push_back (vorn::routeParameters (r).depth);
    }
    parameters.push_back (vorn::param::macro1);
    parameters.push_back (vorn::param::macro2);
    knobs.make (parameters, page);

    for (int r = 0; r < vorn::routeCount; ++r)
    {
        // The knob is dereferenced unchecked, so this must come after make has been given the
        // depth parameters.
        const int depth = vorn::routeParameters (r).depth;
        makeAmountKnobOneRouteEdit (*knobs.knob (depth), depth);
    }
}

void ModulationSection::addRows()
{
    page.addAndMakeVisible (pageBox);
    for (auto& box : routeTarget)
        page.addAndMakeVisible (box);
    for (auto& mute : routeMute)
        page.addAndMakeVisible (mute);
}

void ModulationSection::addButtons()
{
    // The list type is spelled out because the pointers have different types and a plain braced
    // list would not deduce.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &showWiring, &routingUndo, &routingRedo, &sourceFilter })
        page.addAndMakeVisible (c);
}

void ModulationSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    const auto put = vorn::page::applyPlacement;
    put (sourceFilter, layout[W::wireSourceFilter]);
    put (showWiring, layout[W::showWiring]);
    put (routingUndo, layout[W::routingUndo]);
    put (routingRedo, layout[W::routingRedo]);
    put (pageBox, layout[W::routePageBox]);
    // This is the layout's own route count; it must not exceed the number of boxes and buttons
    // indexed here.
    for (int r = 0; r < vorn::page::routeCount; ++r)
    {
        put (routeTarget[(size_t) r], layout.routeTargets[(size_t) r]);
        put (routeMute[(size_t) r], layout.routeMutes[(size_t) r]);
    }
    knobs.place (layout);
}

// Polls the processor, so route changes from the host, a load or an undo reach the widgets without
// a callback.
void ModulationSection::tick()
{
    refreshButtons();
    refreshRows();
}

void ModulationSection::refreshRows()
{
    // While this is set, targetChosen returns at once, so showing a route's target cannot be
    // written back as a user's choice. The earlier value returns on leaving.
    const juce::ScopedValueSetter<bool> setting (refreshing, true);
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto values = routerow::readRouteValues (processor, r);
        auto& box = routeTarget[(size_t) r];
        const int id = routerow::targetItemId (values);
        // The box's id as it stands (the boxes cannot be typed in): no search of its items on a tick.
        if ((int) box.getSelectedIdAsValue().getValue() != id)
            box.setSelectedId (id, juce::dontSendNotification);

        // Oscillators numbered below 2 skip the enable test and keep the ordinary tooltip.
        const int oscillator = routerow::targetOscillator (routerow::targetOf (values));
        const bool removed = oscillator >= 2
                             && processor.rawParameters[(size_t) routerow::oscillatorEnableParameter (oscillator)]->load() < 0.5f;
        const char* tip = removed ? routerow::removedTargetTooltipText : routerow::targetTooltipText;
        if (routeTargetTips[(size_t) r] != tip) // which text was given, not the text compared
        {
            box.setTooltip (tip);
            routeTargetTips[(size_t) r] = tip;
        }
    }
}

void ModulationSection::refreshButtons()
{
    routingUndo.setEnabled (processor.canUndoRouteEdit());
    routingRedo.setEnabled (processor.canRedoRouteEdit());
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto values = routerow::readRouteValues (processor, r);
        auto& mute = routeMute[(size_t) r];
        mute.setToggleState (routerow::isMuted (values), juce::dontSendNotification);
        // Without a source there is no connection to mute, so the button is disabled.
        mute.setEnabled (values.source > 0.5f);
    }
}

void ModulationSection::showRoutePage (int routePage)
{
    // Sent without notification; otherwise the box would ask the listener for the page it has just
    // been told to show.
    pageBox.setSelectedId (routePage + 1, juce::dontSendNotification);
}

int ModulationSection::wiringSource() const noexcept
{
    const int id = sourceFilter.getSelectedId();
    // Id 1 (all) and id 0 (no selection) both give 0; id 5 gives source 4.
    return id > 1 ? id - 1 : 0;
}

void ModulationSection::showSourceWires (int source)
{
    // Out-of-range sources are clamped: -1 becomes 0 and selects id 1, all sources. Choosing a
    // source also turns the wiring on, since a filter on hidden cables would show nothing.
    sourceFilter.setSelectedId (juce::jlimit (0, vorn::modSourceCount - 1, source) + 1, juce::dontSendNotification);
    showWiring.setToggleState (true, juce::dontSendNotification);
    showWiring.setButtonText ("Hide wiring");
    listener.modulationWiringChanged (true);
}

void ModulationSection::wiringToggled()
{
    // The button toggles itself before onClick runs, so this is already the new state.
    const bool on = showWiring.getToggleState();
    showWiring.setButtonText (on ? "Hide wiring" : "Show wiring");
    listener.modulationWiringChanged (! on);
}

void ModulationSection::targetChosen (int route)
{
    if (refreshing)
        return;
    // Id 0, no selection, becomes -1 and is dropped before a route edit is opened.
    const int item = routeTarget[(size_t) route].getSelectedId() - 1;
    if (item < 0)
        return;

    // One route edit for the whole target; each parameter is its own host gesture.
    processor.beginRouteEdit (-1);
    for (const auto& write : routerow::targetChoiceWrites (route, item))
        processor.setParameterViaHost (write.parameter, write.value);
    // Closes the edit begun above, so one undo takes back all the writes together.
    processor.commitRouteEdit();
}

void ModulationSection::makeAmountKnobOneRouteEdit (ParameterControl& knob, int depthParameter)
{
    // A drag (and in JUCE 7 also typed entry, the wheel and a double-click reset) is one route edit.
    knob.dial().onDragStart = [this, depthParameter] { processor.beginRouteEdit (depthParameter); };
    // Must pair with the begin in onDragStart; the edit stays open for the whole drag.
    knob.dial().onDragEnd = [this] { processor.commitRouteEdit(); };
}

// Opens the exact amount entry for a route. The listener is told first, even when the index is out
// of range or the route has no source and no dialog follows.
void ModulationSection::openAmountDialog (int route)
{
    listener.modulationRouteEditStarting();
    if (route < 0 || route >= vorn::routeCount)
        return;
    const auto values = routerow::readRouteValues (processor, route);
    const int source = routerow::sourceOf (values);
    if (source == 0)
        return;
    const int target = routerow::targetOf (values);
    // Source, target and revision are taken at opening and sent along with the typed amount, so
    // the processor receives the route the user was looking at, not what it holds by then.
    const int revision = processor.stateRevision.load();

    // Created on first use and kept hidden between openings; each later call replaces its binding
    // and close handler.
    if (amountPanel == nullptr)
    {
        amountPanel = std::make_unique<RouteAmountPanel>();
        page.addChildComponent (*amountPanel);
    }
    auto& panel = *amountPanel;
    // Each opening binds the dialog to this route as it is now.
    panel.bind ("Route " + routerow::routeCaption (route, target) + " / amount (%)", routerow::depthEntryText (values.depth),
                [this, route, source, target, revision] (float amount)
                {
                    return processor.setRouteAmount (route, amount, source, target, revision);
                });
    panel.setOnClose ([this]
    {
        amountPanel->setVisible (false);
        refreshButtons();
        listener.modulationRoutesChanged();
    });

    panel.setBounds (475, 365, 430, 184);
    panel.setVisible (true);
    panel.toFront (true);
    // Comes after the panel is made visible, because a hidden component cannot take keyboard
    // focus.
    panel.focusAmount();
}

void ModulationSection::showParameterMenu (int parameterIndex, juce::Component& target)
{
    // Guards the table lookups for all callers, including the target boxes, which pass on a
    // looked-up index.
    if (parameterIndex < 0 || parameterIndex >= vorn::parameterCount)
        return;

    auto built = vorn::menu::buildParameterMenu (processor, parameterIndex);
    built.menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                              parameterMenuCallback (parameterIndex, std::move (built.routes)));
}

std::function<void (int)> ModulationSection::parameterMenuCallback (int parameterIndex, std::vector<RouteMenuEntry> routes)
{
    // The menu is asynchronous and may be answered after the section is gone; the weak reference
    // then reads null and the answer is dropped.
    juce::WeakReference<ModulationSection> safe (this);
    return [safe, parameterIndex, routes = std::move (routes)] (int result)
    {
        if (auto* section = safe.get())
            section->parameterMenuResult (parameterIndex, result, routes);
    };
}

void ModulationSection::parameterMenuResult (int parameterIndex, int result, const std::vector<RouteMenuEntry>& routes)
{
    using FollowUp = vorn::menu::ParameterMenuOutcome::FollowUp;
    // The routes are those listed when the menu was built, so the result is matched to the entries
    // the user saw. It is applied before a status is posted, so the audio notice replaces the text
    // but not the action.
    const auto outcome = vorn::menu::applyParameterMenuResult (processor, parameterIndex, result, routes);

    // Learning waits for MIDI that cannot come while no audio output runs: say so instead.
    if (result == vorn::menu::learnItem && audioOutputNotice.isNotEmpty())
        listener.modulationStatus (audioOutputNotice);
    else if (outcome.status.isNotEmpty())
        listener.modulationStatus (outcome.status);

    if (outcome.followUp == FollowUp::routeAmountDialog)
        openAmountDialog (outcome.route);
    else if (outcome.followUp == FollowUp::sourceWires)
        showSourceWires (outcome.source);

    // Comes after the follow-up, so the buttons reflect the applied change even when a dialog has
    // just opened.
    if (outcome.routeChanged)
    {
        refreshButtons();
        listener.modulationRoutesChanged();
    }
}
