#pragma once

#include <JuceHeader.h>

#include "editor/PageLayout.h"
#include "editor/ParameterWidgets.h"
#include "editor/RouteAmountPanel.h"
#include "editor/RouteMenuEntry.h"
#include "ui/MidiComboBox.h"
#include "engine/parameters/RoutingTable.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ParameterControl;
class VornProcessor;

/** The page's modulation section: the 12 route rows (source box, target box, amount knob, mute button),
    the two macros, the route page box, routing undo and redo, "Show wiring" with its source filter, the
    exact amount dialog and the parameter menu (MIDI learn and the routes that reach a parameter). It
    edits the routes through the processor and tells its listener what else must follow. Its widgets lie
    on the page itself: the rows beneath the cable layer, the wiring and undo buttons above it. */
class ModulationSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The route page box asked for page 0-2. */
        virtual void modulationRoutePageAsked (int page) = 0;
        /** A message for the status line. */
        virtual void modulationStatus (const juce::String& text) = 0;
        /** A route edit from here is about to begin: any open route gesture elsewhere ends first. */
        virtual void modulationRouteEditStarting() = 0;
        /** A route's mute, amount or existence changed here, or the history moved: the cables follow. */
        virtual void modulationRoutesChanged() = 0;
        /** The wiring was shown, hidden or filtered to one source; dropSelection when the change drops
            the selected cable and the hovered target. */
        virtual void modulationWiringChanged (bool dropSelection) = 0;
    };

    ModulationSection (VornProcessor& processor, juce::Component& page, Listener& listener);
    ~ModulationSection();

    /** Makes the rows' source boxes and amount knobs and the two macros and adds them to the page,
        above what it holds; each amount knob's drag is one route edit. */
    void addSourcesAndAmounts();
    /** Adds the route page box, the target boxes and the mute buttons to the page, above what it holds. */
    void addRows();
    /** Adds "Show wiring", its source filter and routing undo and redo, above what the page holds. */
    void addButtons();
    /** Takes the widgets' places from the page layout. */
    void place (const vorn::page::PageLayout& layout);

    /** Every tick: the routing buttons and the rows follow the routes (refreshButtons, refreshRows). */
    void tick();
    /** The target boxes' selections and tooltips from the routes; sets only what differs and never
        writes a parameter, so it may run on every tick. */
    void refreshRows();
    /** Routing undo and redo enabled by the history, each mute button by its route. */
    void refreshButtons();
    /** The route page box shows page 0-2. */
    void showRoutePage (int page);
    /** Shows the wiring of one source (0: all) and drops the selected cable. */
    void showSourceWires (int source);
    /** Opens the exact amount dialog for a route as it is now; nothing for a route that is Off. */
    void openAmountDialog (int route);

    /** Said in place of MIDI learn's prompt while no audio output runs (the standalone program's notice). */
    void setAudioOutputNotice (const juce::String& text) { audioOutputNotice = text; }

    /** The parameter menu of a parameter's widget, opened at target. */
    void showParameterMenu (int parameterIndex, juce::Component& target);
    /** What a parameter menu's result does; the returned callback does nothing once the section is gone. */
    std::function<void (int)> parameterMenuCallback (int parameterIndex, std::vector<RouteMenuEntry> routes);

    bool wiringShown() const noexcept { return showWiring.getToggleState(); }
    /** The source whose wires show, 0 for all. */
    int wiringSource() const noexcept;

    /** The rows' source boxes and amount knobs and the macros. */
    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    // The widgets, for tests and the editor's overlay handling.
    juce::ComboBox& routeTargetBox (int route) noexcept { return routeTarget[(size_t) route]; }
    juce::Button& muteButton (int route) noexcept { return routeMute[(size_t) route]; }
    juce::ComboBox& routePageBox() noexcept { return pageBox; }
    juce::Button& wiringButton() noexcept { return showWiring; }
    juce::ComboBox& sourceFilterBox() noexcept { return sourceFilter; }
    juce::Button& undoButton() noexcept { return routingUndo; }
    juce::Button& redoButton() noexcept { return routingRedo; }
    /** The exact amount dialog, nullptr until first opened. */
    RouteAmountPanel* amountDialog() const noexcept { return amountPanel.get(); }

private:
    void targetChosen (int route);
    void parameterMenuResult (int parameterIndex, int result, const std::vector<RouteMenuEntry>& routes);
    void wiringToggled();
    /** Dragging a route's amount knob (or typing, the wheel, a reset) is one route edit. */
    void makeAmountKnobOneRouteEdit (ParameterControl& knob, int depthParameter);

    VornProcessor& processor;
    juce::Component& page;
    Listener& listener;
    juce::String audioOutputNotice;

    ParameterWidgets knobs; // source boxes and amount knobs of the rows, then the macros
    std::array<ui::MidiComboBox, vorn::routeCount> routeTarget;
    std::array<const char*, vorn::routeCount> routeTargetTips {}; // the tooltip text each row was given last
    std::array<juce::TextButton, vorn::routeCount> routeMute;
    juce::ComboBox pageBox;
    juce::TextButton showWiring { "Show wiring" };
    juce::ComboBox sourceFilter;
    juce::TextButton routingUndo { "Undo" };
    juce::TextButton routingRedo { "Redo" };
    std::unique_ptr<RouteAmountPanel> amountPanel;
    bool refreshing = false; // the rows are being set from the routes: their changes write nothing

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSection)
    JUCE_DECLARE_NON_COPYABLE (ModulationSection)
};
