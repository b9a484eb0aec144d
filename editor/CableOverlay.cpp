// The cable layer and its jacks: the jack drag, drop targets, drawing and hit testing of the route
// cables, selecting a cable, the amount drag, the cable menu and the hovered target.
#include "editor/CableOverlay.h"

#include "editor/ParameterWidgetLocator.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

namespace
{
using vorn::cable::CableInputs;
namespace routerow = vorn::routerow;

constexpr int firstRowJack = 4; // jacks 0-3: the motion source, the mod envelope, macros 1 and 2; then one per row

// The slot is clamped to the ten entries 0 to 9, so a slot of 12 gives entry 9 and a negative one
// gives entry 0.
juce::Colour cablePaletteSlot (int slot)
{
    return currentPalette[(size_t) juce::jlimit (0, 9, slot)];
}
} // namespace

CableOverlay::CableOverlay (VornProcessor& processorToUse, juce::Component& pageToUse, const vorn::page::PageState& state,
                            const ParameterWidgetLocator& locator, Listener& listenerToUse)
    : processor (processorToUse), page (pageToUse), pageState (state), targets (locator), listener (listenerToUse),
      interaction (processorToUse)
{
    for (int j = 0; j < vorn::page::jackCount; ++j)
    {
        auto& jackWidget = jacks[(size_t) j];
        jackWidget.setComponentID ("cableSource" + juce::String (j));
        jackWidget.setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        jackWidget.setTooltip ("Click or right-click to show this source's wires. Drag a modulation cable to a highlighted sound control or oscillator waveform. Set depth in the revealed matrix row. Choose Off in that row to disconnect.");
        // The index is captured by value, so each jack keeps reporting its own number after the
        // loop has moved on.
        jackWidget.setOnMouse ([this, j] (const juce::MouseEvent& event, GesturePhase action) { jackMouse (j, event, action); });
    }

    layer.setComponentID ("wireOverlay");
    layer.setTooltip ("Click to select; drag up/down for amount; double-click for an exact amount. Right-click for mute, remove and source filter.");
    layer.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    layer.setOnPaint ([this] (juce::Graphics& g) { paintCables (g); });
    layer.setRouteAtPoint ([this] (juce::Point<float> p) { return findRouteAt (p); });
    layer.setOnMouse ([this] (const juce::MouseEvent& event, GesturePhase action) { layerMouse (event, action); });
}

CableOverlay::~CableOverlay()
{
    close();
}

void CableOverlay::close()
{
    // The amount drag ends while the processor and page are still there to take its last edit. The
    // destructor runs this again after an owner's own call, so each step here has to stand being
    // repeated.
    interaction.finishAmountDrag();
    layer.setRouteAtPoint (nullptr); // no hit test reaches the cables while the page's widgets go
    layer.setOnPaint (nullptr);
}

// The order sets the stacking: a component added later lies in front, so the layer covers the
// jacks. They still get their presses, because findRouteAt gives way to visible widgets wherever
// no cable label lies.
void CableOverlay::addJacksAndLayer()
{
    for (auto& j : jacks)
        page.addAndMakeVisible (j);
    page.addAndMakeVisible (layer);
}

// Besides moving the widgets, this keeps three boxes that the cables and drops use later without
// asking the layout again. The painting code applies no offset to page coordinates, so the layer's
// origin has to coincide with the page's.
void CableOverlay::place (const vorn::page::PageLayout& layout)
{
    const auto put = vorn::page::applyPlacement;
    using W = vorn::page::Widget;
    put (layer, layout[W::wireOverlay]);
    pageBoxBounds = layout[W::routePageBox].bounds;
    upperWaveBounds = layout[W::waveA].bounds;
    lowerWaveBounds = layout[W::waveB].bounds;
    for (int j = 0; j < vorn::page::jackCount; ++j)
        put (jacks[(size_t) j], layout.jacks[(size_t) j]);
}

void CableOverlay::showWires (bool shown, int source)
{
    wiringShown = shown;
    wiringSource = source;
    // A new filter or toggle can alter many cables at once, and a hidden view is not compared by
    // the tick, so the whole layer is redrawn here.
    layer.repaint();
}

void CableOverlay::dropSelection()
{
    interaction.clearSelection (true);
    layer.repaint();
}

void CableOverlay::tick (vorn::page::TickRepaintLog& repaints)
{
    // A stale selection goes first, so that the hover and look comparison below already work with
    // the selection that remains.
    if (interaction.dropStaleSelection())
        layer.repaint();
    if (! wiringShown)
    {
        repaintTracker.forget(); // the wiring's toggle repaints the whole layer when it comes back
        tickCableArea = {};
        return;
    }
    // The hover has to be settled before the looks are compared, since lookOf reads it. The other
    // way round, a highlight would appear one tick late.
    updateHoveredTarget();
    repaintChangedCables (repaints);
}

// Gives the source a jack stands for at this moment, or 0 for none. Jacks from 4 up follow the
// table rows: jack 6 reads route 2, so its source changes whenever that row does. An index outside
// the jacks also gives 0.
int CableOverlay::jackSource (int jack) const
{
    switch (jack)
    {
        case 0: return pageState.motionSource();
        case 1: return pageState.envelopeSource();
        case 2: return (int) vorn::ModSource::macro1;
        case 3: return (int) vorn::ModSource::macro2;
        default: break;
    }
    if (jack < firstRowJack || jack >= vorn::page::jackCount)
        return 0;
    return routerow::sourceOf (routerow::readRouteValues (processor, jack - firstRowJack));
}

// The range test comes before the lookup, so a route without a valid target gives null. Callers
// must test for null, and they ask again each time instead of keeping the pointer, since which
// widgets show can change.
juce::Component* CableOverlay::shownTarget (int parameter) const
{
    if (parameter < 0 || parameter >= vorn::parameterCount)
        return nullptr;
    return targets.findShownParameterWidget (parameter);
}

// A direct child of the page already has page coordinates. A deeper widget is converted from its
// parent's space: one at (10, 5) inside an untransformed panel at (100, 50) comes out at (110,
// 55). A widget without a parent keeps its own bounds.
juce::Rectangle<int> CableOverlay::pageBoundsOf (const juce::Component& c) const
{
    if (c.getParentComponent() == &page || c.getParentComponent() == nullptr)
        return c.getBounds();
    return page.getLocalArea (c.getParentComponent(), c.getBounds());
}

// Collects what decides a route's cable, so that painting, hit testing and the tick judge it from
// the same values. The route must be in range, as it is not checked here.
CableInputs CableOverlay::gatherInputs (int route) const
{
    CableInputs in;
    in.route = route;
    in.values = routerow::readRouteValues (processor, route);
    in.sourceFilter = wiringSource;
    in.selected = route == interaction.selectedRoute();

    const int source = routerow::sourceOf (in.values);
    // Source 0 means the row is Off. A filter of 0 or less lets every source through, while a
    // filter of 3 stops a route whose source is 5.
    if (source == 0 || (in.sourceFilter > 0 && in.sourceFilter != source))
        return in; // not drawn: the bounds do not matter

    if (auto* target = shownTarget (routerow::targetOf (in.values)))
    {
        in.targetShown = true;
        in.targetBounds = pageBoundsOf (*target);
        const int jack = vorn::cable::startJackForRoute (source, route, pageState.routePage());
        // A route that has no jack to start from, shown by a negative index, starts its cable at
        // the page box instead.
        in.startBounds = jack >= 0 ? jacks[(size_t) jack].getBounds() : pageBoxBounds;
    }
    return in;
}

std::array<CableInputs, vorn::routeCount> CableOverlay::gatherAllInputs() const
{
    std::array<CableInputs, vorn::routeCount> all;
    for (int r = 0; r < vorn::routeCount; ++r)
        all[(size_t) r] = gatherInputs (r);
    return all;
}

// An entry stays empty when its control is not shown or is disabled, so it is neither outlined nor
// offered for a drop. Position k matches the same position in routeTargetParameters, and
// paintCables relies on this to find the parameter again.
vorn::cable::DropTargets CableOverlay::gatherDropTargets() const
{
    vorn::cable::DropTargets drops;
    for (int k = 0; k < vorn::routeTargetListSize; ++k)
    {
        auto* target = shownTarget (vorn::routeTargetParameters[(size_t) k]);
        if (target != nullptr && target->isEnabled())
            drops.controls[(size_t) k] = pageBoundsOf (*target);
    }
    drops.upperWave = upperWaveBounds;
    drops.lowerWave = lowerWaveBounds;
    drops.lowerWaveLayer = pageState.oscillatorPage();
    return drops;
}

// How a route's cable is drawn now: the one rule for painting it and for the tick's repaint.
vorn::cable::CableLook CableOverlay::lookOf (const CableInputs& in, const vorn::cable::CableGeometry* cable,
                                             bool selectionCurrent) const
{
    vorn::cable::CableLook look;
    look.inputs = in;
    // An undrawn route keeps its inputs and otherwise default values, so two such looks with equal
    // inputs compare as unchanged and cause no repaint.
    look.drawn = cable != nullptr;
    if (! look.drawn)
        return look;

    const float depth = in.values.depth;
    look.selected = in.route == interaction.selectedRoute() && selectionCurrent;
    // Hovering a control lights every drawn cable that ends on it, whether or not one of them is
    // selected.
    look.highlighted = look.selected || cable->target == interaction.hoveredTarget();
    // The second argument is true only while nothing is hovered and nothing selected, so a hover
    // can change the alpha of cables that do not touch the hovered control.
    look.alpha = vorn::cable::cableAlpha (look.highlighted, interaction.hoveredTarget() < 0 && interaction.selectedRoute() < 0, depth);
    look.colour = cablePaletteSlot (vorn::cable::cableColourSlot (routerow::isMuted (in.values), depth)).withAlpha (look.alpha);
    // These two colours are the same for all cables, but they are kept in the look because its
    // comparison includes them: a palette change then counts as a change and repaints the cables.
    look.halo = paletteBackground;
    look.labelFill = palettePanel;
    return look;
}

void CableOverlay::jackMouse (int jack, const juce::MouseEvent& event, GesturePhase action)
{
    // The event arrives in the jack's own coordinates, while the cable's ends and the drop targets
    // are in the page's.
    const auto pointer = event.getEventRelativeTo (&page).position;

    if (action == GesturePhase::secondary)
    {
        // A right-press on an Off row does nothing at all.
        if (const int source = jackSource (jack); source != 0)
            listener.cableSourceWiresAsked (source);
        return;
    }
    if (action == GesturePhase::press)
    {
        const auto centre = vorn::cable::wholePixelCentre (jacks[(size_t) juce::jlimit (0, vorn::page::jackCount - 1, jack)].getBounds());
        // An accepted press does not return here. It runs on into the drag step below, so the live
        // cable and its drop target are set before the mouse moves.
        if (! interaction.pressJack (jackSource (jack), centre, pointer))
        {
            listener.cableStatus ("Choose a source in this row first.");
            return;
        }
    }

    // Stops the drags and releases that follow a refused press or a right-press, since neither of
    // them started a cable.
    if (! interaction.isDraggingJack())
        return;

    if (action != GesturePhase::release)
    {
        interaction.dragJack (pointer, findDropTarget (pointer));
        layer.repaint();
        return;
    }

    const auto drop = interaction.releaseJack (pointer, findDropTarget (pointer));
    switch (drop.action)
    {
        case vorn::cable::JackRelease::showSourceWires:
            listener.cableSourceWiresAsked (drop.source);
            break;
        case vorn::cable::JackRelease::cancel:
            listener.cableStatus ("Cable cancelled: drop on a highlighted target.");
            break;
        case vorn::cable::JackRelease::connect:
            // The test for -1 must come before the general one: -1 means that no route is free,
            // and other negative values mean that the target cannot be used.
            if (drop.route == -1)
                listener.cableStatus ("All 12 routes used. Set a source to Off first.");
            else if (drop.route < 0)
                listener.cableStatus ("This target is unavailable.");
            else
            {
                // The row is shown first and the text sent after it, so this text is the last one
                // the listener gets. Routes count from 0 but are shown from 1: route 0 reads as
                // "Route 1".
                listener.cableRouteConnected (drop.route);
                listener.cableStatus ("Route " + juce::String (drop.route + 1) + ": adjust Amount; choose Off to remove.");
            }
            break;
    }
    // Removes the live cable and the target outlines, whatever the drop led to.
    layer.repaint();
}

int CableOverlay::findDropTarget (juce::Point<float> point) const
{
    return vorn::cable::findDropTargetIn (gatherDropTargets(), point);
}

bool CableOverlay::buildCableGeometry (int route, vorn::cable::CableGeometry& geometry) const
{
    // Guards the range that gatherInputs takes for granted. The cable is built afresh, without the
    // cache, and wiringShown is not consulted, so a hidden view can still give a geometry.
    if (route < 0 || route >= vorn::routeCount)
        return false;
    return vorn::cable::buildCableGeometry (gatherInputs (route), geometry);
}

void CableOverlay::paintCables (juce::Graphics& g)
{
    // The wires and the jack drag are painted independently, so a cable being dragged shows even
    // while the wiring is hidden.
    if (wiringShown)
    {
        const bool selectionCurrent = interaction.isSelectionCurrent();
        const auto inputs = gatherAllInputs();
        for (int r = 0; r < vorn::routeCount; ++r)
        {
            const auto& in = inputs[(size_t) r];
            const auto* cable = geometries.get (in);
            if (cable == nullptr)
                continue;

            // Each route is painted whole before the next, so a later cable covers an earlier label.
            const auto look = lookOf (in, cable, selectionCurrent);
            g.setColour (look.halo.withAlpha (0.7f));
            // The halo goes under the coloured line and is wider, leaving a rim of 1.5 on each
            // side when highlighted (6 against 3) and 1.1 otherwise (4 against 1.8).
            g.strokePath (cable->curve, juce::PathStrokeType (look.highlighted ? 6.0f : 4.0f));
            g.setColour (look.colour);
            g.strokePath (cable->curve, juce::PathStrokeType (look.highlighted ? 3.0f : 1.8f));
            g.fillEllipse (cable->end.x - 3.0f, cable->end.y - 3.0f, 6.0f, 6.0f);
            if (look.highlighted)
            {
                g.drawRoundedRectangle (in.targetBounds.toFloat().reduced (1.0f), 5.0f, 2.0f);
                // The ring is 22 across with a stroke of 2, so it covers 24, the size of the
                // square paintedArea adds around the start. If one grows, the other must too, or
                // the tick leaves traces behind.
                g.drawEllipse (cable->start.x - 11.0f, cable->start.y - 11.0f, 22.0f, 22.0f, 2.0f);
            }

            g.setColour (look.labelFill.withAlpha (0.94f));
            g.fillRoundedRectangle (cable->labelBox, 4.0f);
            g.setColour (look.colour);
            g.setFont (makeUiFont (10.0f, juce::Font::bold));
            g.drawText (routerow::cableLabelText (r, cable->source, in.values.depth, look.selected, routerow::isMuted (in.values)),
                        cable->labelBox, juce::Justification::centred, true);
        }
    }

    if (! interaction.isDraggingJack())
        return;

    const auto drops = gatherDropTargets();
    for (int k = 0; k < vorn::routeTargetListSize; ++k)
        if (const auto& bounds = drops.controls[(size_t) k])
        {
            const bool hover = vorn::routeTargetParameters[(size_t) k] == interaction.dropTarget();
            g.setColour (paletteAccent4.withAlpha (hover ? 0.95f : 0.35f));
            g.drawRoundedRectangle (bounds->toFloat().reduced (1.0f), 5.0f, hover ? 2.5f : 1.0f);
        }
    g.setColour (paletteAccent4.withAlpha (0.45f));
    for (const auto& wave : { drops.upperWave, drops.lowerWave })
        g.drawRoundedRectangle (wave.toFloat().reduced (1.0f), 5.0f, 1.5f);

    // The source's existing cables, faint, and the live cable with its end dot.
    g.setColour (paletteAccent4.withAlpha (0.35f));
    // These faint curves start at the jack being dragged, not at each route's own jack, and ignore
    // the source filter. Routes whose target is not shown are skipped.
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto values = routerow::readRouteValues (processor, r);
        if (routerow::sourceOf (values) != interaction.draggedSource())
            continue;
        if (auto* target = shownTarget (routerow::targetOf (values)))
            g.strokePath (vorn::cable::makeCableCurve (interaction.cableStart(), vorn::cable::wholePixelCentre (pageBoundsOf (*target)), 0.0f),
                          juce::PathStrokeType (1.5f));
    }

    const auto end = interaction.cableEnd();
    g.setColour (paletteAccent4.withAlpha (1.0f));
    g.strokePath (vorn::cable::makeCableCurve (interaction.cableStart(), end, 0.0f), juce::PathStrokeType (2.5f));
    g.setColour (paletteAccent4);
    g.fillEllipse (end.x - 4.0f, end.y - 4.0f, 8.0f, 8.0f);
}

int CableOverlay::findRouteAt (juce::Point<float> point)
{
    // With -1 the layer's hit test fails, so a hidden wiring view or a jack drag leaves the mouse
    // to the widgets beneath.
    if (! wiringShown || interaction.isDraggingJack())
        return -1;

    // Off the labels, a visible widget of the page keeps its clicks even where a cable crosses it.
    auto onWidget = [this, point]
    {
        for (auto* child : page.getChildren())
            if (child != &layer && child->isVisible() && vorn::cable::containsHalfOpen (child->getBoundsInParent(), point))
                return true;
        return false;
    };
    return vorn::cable::findRouteAtPoint (geometries, gatherAllInputs(), point, onWidget);
}

void CableOverlay::layerMouse (const juce::MouseEvent& event, GesturePhase action)
{
    const auto e = event.getEventRelativeTo (&page);
    const auto pointer = e.position;

    // A release of either button ends the amount drag, wherever the pointer is by then.
    if (action == GesturePhase::release)
    {
        interaction.finishAmountDrag();
        return;
    }
    if (action == GesturePhase::secondary)
    {
        // The drag is closed before the dialog is asked for, so its edit is not left open behind
        // it.
        interaction.finishAmountDrag();
        if (const int route = findRouteAt (pointer); route >= 0)
            listener.cableAmountDialogAsked (route);
        return;
    }
    if (action == GesturePhase::press)
    {
        interaction.finishAmountDrag();
        const int route = findRouteAt (pointer);
        if (route < 0)
            return;

        // Selecting comes before the menu, which reads the selected entry. The flag is true only
        // for a left press without the right button, which tells a press that may drag the amount
        // from one that opens the menu.
        interaction.pressCable (route, ! e.mods.isRightButtonDown() && e.mods.isLeftButtonDown(), pointer.y);
        listener.cableRoutePressed (route);
        listener.cableStatus ("Route " + juce::String (route + 1) + ": drag wire up/down for amount.");
        if (e.mods.isRightButtonDown())
            showCableMenu (e);
        layer.repaint();
        return;
    }

    // Drag: 150 px up add 1.0 (100 %) to the depth of the cable pressed.
    if (action == GesturePhase::drag && interaction.amountDragParameter() >= 0 && interaction.dragAmount (pointer.y, wiringShown))
        layer.repaint();
}

void CableOverlay::showCableMenu (const juce::MouseEvent& e)
{
    // The entry is a copy taken as the menu opens. The answer comes later, when another cable may
    // be selected, and must still concern the cable that was clicked.
    const auto entry = interaction.selectedEntry();
    juce::PopupMenu menu;
    menu.addItem (removeItem, "Remove connection");
    menu.addItem (muteItem, entry.muted ? "Unmute connection" : "Mute connection");
    menu.addItem (exactAmountItem, "Set exact amount...");
    menu.addSeparator();
    menu.addItem (onlyThisSourceItem, "Show only this source");
    menu.addItem (allSourcesItem, "Show all sources");
    const auto screen = e.getScreenPosition();
    // The menu does not block, so the overlay can be destroyed while it is open. The weak
    // reference then gives null and the answer is dropped.
    juce::WeakReference<CableOverlay> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&layer).withTargetScreenArea ({ screen.x, screen.y, 1, 1 }),
                        [safe, entry] (int result)
                        {
                            if (auto* overlay = safe.get())
                                overlay->routeMenuResult (entry, result);
                        });
}

void CableOverlay::routeMenuResult (const RouteMenuEntry& entry, int result)
{
    // Route, source, target and revision must all still match, since the same row may meanwhile
    // hold another connection. The check covers the view items too, not just those that edit.
    if (! processor.routeMatches (entry.route, entry.source, entry.target, entry.revision))
        return; // the route changed since the menu opened

    switch (result)
    {
        case removeItem:
            // The same identity is passed on to the edit, and the selection is cleared only if the
            // disconnection is reported as done.
            if (processor.disconnectRoute (entry.route, entry.source, entry.target, entry.revision))
            {
                interaction.clearSelection();
                layer.repaint();
                listener.cableStatus ("Route " + juce::String (entry.route + 1) + " disconnected.");
            }
            break;
        case muteItem:
            // The new state is the opposite of what the menu displayed: an entry that was not
            // muted offered "Mute connection" and is now set to muted.
            processor.setRouteMuted (entry.route, ! entry.muted, entry.source, entry.target, entry.revision);
            listener.cableRouteChanged();
            layer.repaint();
            break;
        case exactAmountItem: listener.cableAmountDialogAsked (entry.route); break;
        case onlyThisSourceItem: listener.cableSourceWiresAsked (entry.source); break;
        case allSourcesItem: listener.cableSourceWiresAsked (0); break;
        // Closing the menu without a choice gives 0, which is why the items are numbered from 1.
        default: break;
    }
}

void CableOverlay::updateHoveredTarget()
{
    int hovered = -1;
    // This lookup respects hit tests, so over a cable it finds the layer, which matches no target.
    // Outside the page it finds nothing. Both cases clear the hover.
    auto* under = page.getComponentAt (page.getMouseXYRelative());
    if (under != nullptr)
        for (const int parameter : vorn::routeTargetParameters)
            if (auto* target = shownTarget (parameter); target != nullptr && (under == target || target->isParentOf (under)))
            {
                hovered = parameter;
                break;
            }
    interaction.hover (hovered);
}

void CableOverlay::repaintChangedCables (vorn::page::TickRepaintLog& repaints)
{
    tickCableArea = {};
    // A jack drag draws the page's drop targets as well: the whole layer.
    if (interaction.isDraggingJack())
    {
        // After forgetting, the first comparison once the drag is over counts every drawn cable as
        // changed.
        repaintTracker.forget();
        tickCableArea = layer.getLocalBounds();
    }
    else
    {
        const bool selectionCurrent = interaction.isSelectionCurrent();
        const auto inputs = gatherAllInputs();
        std::array<vorn::cable::CableLook, vorn::routeCount> looks;
        std::array<juce::Rectangle<int>, vorn::routeCount> areas;
        for (size_t r = 0; r < (size_t) vorn::routeCount; ++r)
        {
            const auto* cable = geometries.get (inputs[r]);
            looks[r] = lookOf (inputs[r], cable, selectionCurrent);
            // An undrawn route keeps an empty area. If it was drawn at the last tick, the tracker
            // adds the area it remembers, so the old cable is wiped.
            if (cable != nullptr)
                areas[r] = vorn::cable::paintedArea (*cable, looks[r]);
        }
        // The result is one box around old and new places: a cable whose area moves from x 10-50
        // to x 100-140 repaints x 10-140.
        tickCableArea = repaintTracker.changedArea (looks, areas);
    }

    if (! tickCableArea.isEmpty())
    {
        layer.repaint (tickCableArea);
        repaints.note (layer);
    }
}
