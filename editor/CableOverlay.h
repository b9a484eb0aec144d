#pragma once

#include <JuceHeader.h>

#include "editor/CableHitTest.h"
#include "editor/CableInteraction.h"
#include "editor/CableJack.h"
#include "editor/CableLayer.h"
#include "editor/CableRepaint.h"
#include "editor/PageLayout.h"
#include "editor/RepaintGate.h"
#include "editor/RouteMenuEntry.h"
#include "engine/parameters/RoutingTable.h"

#include <array>

class ParameterWidgetLocator;
class VornProcessor;

/** The page's cable layer and its 16 source jacks: the route cables drawn from the jacks to the widgets
    of their targets (found through a ParameterWidgetLocator), dragging a new cable from a jack onto a
    target, selecting a cable, its amount drag, its menu and the hovered target. Its widgets lie on the
    page itself and everything is in page coordinates. */
class CableOverlay
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void cableStatus (const juce::String& text) = 0;
        /** A jack drop made or re-used a route: its row shows. */
        virtual void cableRouteConnected (int route) = 0;
        /** A cable was pressed: its row shows. */
        virtual void cableRoutePressed (int route) = 0;
        /** Show the wires of one source (0: all). */
        virtual void cableSourceWiresAsked (int source) = 0;
        virtual void cableAmountDialogAsked (int route) = 0;
        /** A route was muted from a cable's menu. */
        virtual void cableRouteChanged() = 0;
    };

    CableOverlay (VornProcessor& processor, juce::Component& page, const vorn::page::PageState& pageState,
                  const ParameterWidgetLocator& targets, Listener& listener);
    ~CableOverlay();

    /** Adds the jacks and then the cable layer to the page, above what it holds. */
    void addJacksAndLayer();
    /** Takes the jacks' and the layer's places from the page layout. */
    void place (const vorn::page::PageLayout& layout);

    /** The wiring view: shown or hidden, and the one source whose wires show (0: all). */
    void showWires (bool shown, int source);
    /** Forgets the selected cable and the hovered target. */
    void dropSelection();
    /** Ends the amount drag and stops answering the layer's paint and hit test: the owner calls it
        first when it closes, before the widgets the cables end on go. */
    void close();
    /** Ends an open amount drag: its gesture and route edit close. */
    void finishAmountDrag() { interaction.finishAmountDrag(); }
    /** Repaints the whole layer. */
    void repaintLayer() { layer.repaint(); }
    /** The tick: a stale selection is dropped, the widget under the mouse lights its cables, and the layer
        is repainted only where a cable's look changed (noted in repaints). */
    void tick (vorn::page::TickRepaintLog& repaints);

    // Gestures as the jacks and the layer report them.
    void jackMouse (int jack, const juce::MouseEvent& event, GesturePhase action);
    void layerMouse (const juce::MouseEvent& event, GesturePhase action);
    /** The items of a cable's menu. */
    enum MenuItem { removeItem = 1, muteItem, exactAmountItem, onlyThisSourceItem, allSourcesItem };
    /** What a cable menu's item does, unless the route changed since the menu opened. */
    void routeMenuResult (const RouteMenuEntry& entry, int result);

    /** The route target a drop at a page point reaches, -1 none. */
    int findDropTarget (juce::Point<float> point) const;
    /** The route whose cable is at a page point, -1 none (as the layer's hit test asks). */
    int findRouteAt (juce::Point<float> point);
    /** The route's cable as it is drawn while the wiring shows; false when it is not drawn. */
    bool buildCableGeometry (int route, vorn::cable::CableGeometry& geometry) const;
    void paintCables (juce::Graphics& g);

    // For tests and benchmarks.
    CableJack& jack (int index) noexcept { return jacks[(size_t) index]; }
    CableLayer& cableLayer() noexcept { return layer; }
    vorn::cable::CableInteraction& gestures() noexcept { return interaction; }
    const vorn::cable::CableInteraction& gestures() const noexcept { return interaction; }
    /** The part of the layer the last tick repainted. */
    juce::Rectangle<int> tickArea() const noexcept { return tickCableArea; }
    /** Off: the cables are built afresh on every ask. */
    void keepCables (bool keep) noexcept { geometries.setKeeping (keep); }

private:
    int jackSource (int jack) const;
    juce::Component* shownTarget (int parameter) const;
    juce::Rectangle<int> pageBoundsOf (const juce::Component& c) const;
    vorn::cable::CableInputs gatherInputs (int route) const;
    std::array<vorn::cable::CableInputs, vorn::routeCount> gatherAllInputs() const;
    vorn::cable::DropTargets gatherDropTargets() const;
    vorn::cable::CableLook lookOf (const vorn::cable::CableInputs& in, const vorn::cable::CableGeometry* cable,
                                   bool selectionCurrent) const;
    void showCableMenu (const juce::MouseEvent& event);
    void updateHoveredTarget();
    void repaintChangedCables (vorn::page::TickRepaintLog& repaints);

    VornProcessor& processor;
    juce::Component& page;
    const vorn::page::PageState& pageState;
    const ParameterWidgetLocator& targets;
    Listener& listener;

    std::array<CableJack, vorn::page::jackCount> jacks;
    CableLayer layer;
    juce::Rectangle<int> pageBoxBounds;              // where the cables of routes on other pages start
    juce::Rectangle<int> upperWaveBounds, lowerWaveBounds; // the waveform views, drop targets of their scan
    bool wiringShown = false;
    int wiringSource = 0;
    vorn::cable::CableGeometryCache geometries;
    vorn::cable::CableRepaintTracker repaintTracker;
    juce::Rectangle<int> tickCableArea;
    vorn::cable::CableInteraction interaction; // jack drags, selection, amount drag, hover

    JUCE_DECLARE_WEAK_REFERENCEABLE (CableOverlay)
    JUCE_DECLARE_NON_COPYABLE (CableOverlay)
};
