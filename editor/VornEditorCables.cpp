// Modulation cables of the editor: the jack drag, drop targets, drawing and hit testing of the route
// cables, selecting a cable, the amount drag, the cable menu and the wiring view's source filter.
// Everything is in canvas coordinates.
#include "editor/MainPage.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

namespace
{
using vorn::cable::CableInputs;
namespace routerow = vorn::routerow;

// Holds the slot within the ten indices 0 to 9 before it indexes the palette: -1 reads slot 0 and
// 12 reads slot 9.
juce::Colour cablePaletteSlot (int slot)
{
    return currentPalette[(size_t) juce::jlimit (0, 9, slot)];
}

// The knob of a route target when it is shown: its section or panel answers.
ParameterControl* shownTargetControl (const MainPage& e, int parameter)
{
    // The result is null both when no widget is shown for the parameter and when the shown widget
    // is not a ParameterControl, so callers have to test it.
    return dynamic_cast<ParameterControl*> (e.findShownParameterWidget (parameter));
}

// Gives a component's rectangle in the canvas coordinates that the cable geometry and the drop
// targets use, however deeply the component is nested.
juce::Rectangle<int> canvasBoundsOf (const MainPage& e, const juce::Component& c)
{
    if (c.getParentComponent() == &e.canvas || c.getParentComponent() == nullptr)
        return c.getBounds();
    // getBounds is relative to the parent, so the parent, not the component itself, is the space
    // to convert from. Passing the component would add its own offset twice.
    return e.canvas.getLocalArea (c.getParentComponent(), c.getBounds());
}

// Maps a jack index to the source it carries now, with 0 for none. Jacks 0 and 1 follow the motion
// and envelope pages on view, 2 and 3 are the macros, and 4 to 15 stand for route rows 0 to 11, so
// jack 9 reads the source of route 5.
int jackSource (const MainPage& e, int jack)
{
    switch (jack)
    {
        case 0: return e.getPageState().motionSource();
        case 1: return e.getPageState().envelopeSource();
        case 2: return (int) vorn::ModSource::macro1;
        case 3: return (int) vorn::ModSource::macro2;
        default: break;
    }
    if (jack < 4 || jack > 15)
        return 0;
    return routerow::sourceOf (routerow::readRouteValues (e.processor, jack - 4));
}

// Collects what decides one route's cable: its values, the source filter, the selection and the
// bounds of both ends. Painting, hit testing and the repaint check all start from these inputs, so
// they agree on which cables exist and where.
CableInputs gatherCableInputs (const MainPage& e, int route)
{
    CableInputs in;
    in.route = route;
    in.values = routerow::readRouteValues (e.processor, route);
    // Item ids are the source number plus one, because a combo box uses id 0 for no selection. Id
    // 6 filters on source 5, while ids 0 and 1 both give 0, which lets every source through.
    const int filterId = e.wireSourceFilter.getSelectedId();
    in.sourceFilter = filterId > 1 ? filterId - 1 : 0;
    in.selected = route == e.cableInteraction.selectedRoute();

    const int source = routerow::sourceOf (in.values);
    if (source == 0 || (in.sourceFilter > 0 && in.sourceFilter != source))
        return in; // not drawn: the bounds do not matter

    // When the target has no shown control, targetShown and both rectangles keep their default
    // values.
    if (auto* control = shownTargetControl (e, routerow::targetOf (in.values)))
    {
        in.targetShown = true;
        in.targetBounds = canvasBoundsOf (e, *control);
        // A negative jack means the route has no jack to start from on the current route page; its
        // cable then starts at the route page box instead.
        const int jack = vorn::cable::startJackForRoute (source, route, e.getPageState().routePage());
        in.startBounds = jack >= 0 ? e.jacks[(size_t) jack].getBounds() : e.routePageBox.getBounds();
    }
    return in;
}

std::array<CableInputs, 12> gatherAllCableInputs (const MainPage& e)
{
    std::array<CableInputs, 12> all;
    for (int r = 0; r < 12; ++r)
        all[(size_t) r] = gatherCableInputs (e, r);
    return all;
}

// Gathers the places a dragged cable can be dropped. Entry k belongs to routeTargetParameters[k],
// and it stays empty when that control is hidden or disabled, so such a control is neither
// outlined nor offered to the drop search.
vorn::cable::DropTargets gatherDropTargets (const MainPage& e)
{
    vorn::cable::DropTargets targets;
    for (int k = 0; k < vorn::routeTargetListSize; ++k)
    {
        auto* control = shownTargetControl (e, vorn::routeTargetParameters[(size_t) k]);
        if (control != nullptr && control->isEnabled())
            targets.controls[(size_t) k] = canvasBoundsOf (e, *control);
    }
    targets.upperWave = canvasBoundsOf (e, e.oscillators.upperView());
    targets.lowerWave = canvasBoundsOf (e, e.oscillators.lowerView());
    // The lower wave view is shared by the oscillator pages, so the page on view is passed along
    // with its bounds to tell which layer a drop there means.
    targets.lowerWaveLayer = e.getPageState().oscillatorPage();
    return targets;
}

// How a route's cable is drawn now: the one rule for painting it and for the tick's repaint.
vorn::cable::CableLook lookOf (const MainPage& e, const CableInputs& in, const vorn::cable::CableGeometry* cable,
                               bool selectionCurrent)
{
    vorn::cable::CableLook look;
    look.inputs = in;
    look.drawn = cable != nullptr;
    // A route without a cable has no geometry to read; the lines below dereference the pointer.
    if (! look.drawn)
        return look;

    const float depth = in.values.depth;
    const auto& cables = e.cableInteraction;
    look.selected = in.route == cables.selectedRoute() && selectionCurrent;
    look.highlighted = look.selected || cable->target == cables.hoveredTarget();
    // The middle argument is true only while no target is hovered and no route is selected, so
    // cables can be drawn differently when another one has the attention.
    look.alpha = vorn::cable::cableAlpha (look.highlighted, cables.hoveredTarget() < 0 && cables.selectedRoute() < 0, depth);
    look.colour = cablePaletteSlot (vorn::cable::cableColourSlot (routerow::isMuted (in.values), depth)).withAlpha (look.alpha);
    look.halo = paletteBackground;
    look.labelFill = palettePanel;
    return look;
}

void setStatus (MainPage& e, const juce::String& text)
{
    e.footer.post (text);
}
} // namespace

// Wires the jacks, the cable layer, the source filter and the route target boxes to this page.
// Loop indices are captured by value, since each callback runs long after its loop has ended.
void MainPage::connectCables()
{
    for (int j = 0; j < 16; ++j)
        jacks[(size_t) j].onMouse = [this, j] (const juce::MouseEvent& event, int action) { handleJackMouse (j, event, action); };
    wireOverlay.onPaint = [this] (juce::Graphics& g) { paintCables (g); };
    wireOverlay.routeAtPoint = [this] (juce::Point<float> p) { return findRouteAt (p); };
    wireOverlay.onMouse = [this] (const juce::MouseEvent& event, int action) { handleCableMouse (event, action); };
    wireSourceFilter.onChange = [this] { showSourceWires (wireSourceFilter.getSelectedId() - 1); };
    for (int r = 0; r < 12; ++r)
        routeTarget[(size_t) r].onChange = [this, r] { routeTargetChanged (r); };
}

// Runs the jack gesture: action 0 is the press, 2 the release, 3 the right-press, and any other
// value a move. The pointer is converted to canvas coordinates first, because the event arrives
// relative to the jack.
void MainPage::handleJackMouse (int jack, const juce::MouseEvent& event, int action)
{
    const auto pointer = event.getEventRelativeTo (&canvas).position;
    auto& cables = cableInteraction;

    if (action == 3)
    {
        // A right-press on an Off row does nothing at all.
        if (const int source = jackSource (*this, jack); source != 0)
            showSourceWires (source);
        return;
    }
    // An accepted press goes on into the move code below, so the loose cable has an end point and
    // a drop target from the first event. A press on a jack without a source is refused and only
    // leaves a message.
    if (action == 0)
    {
        const auto centre = vorn::cable::wholePixelCentre (jacks[(size_t) juce::jlimit (0, 15, jack)].getBounds());
        if (! cables.pressJack (jackSource (*this, jack), centre, pointer))
        {
            setStatus (*this, "Choose a source in this row first.");
            return;
        }
    }

    // Moves and releases count only while a cable is being dragged.
    if (! cables.isDraggingJack())
        return;

    if (action != 2)
    {
        cables.dragJack (pointer, findDropTarget (pointer));
        wireOverlay.repaint();
        return;
    }

    const auto drop = cables.releaseJack (pointer, findDropTarget (pointer));
    switch (drop.action)
    {
        case vorn::cable::JackRelease::showSourceWires:
            showSourceWires (drop.source);
            break;
        case vorn::cable::JackRelease::cancel:
            setStatus (*this, "Cable cancelled: drop on a highlighted target.");
            break;
        case vorn::cable::JackRelease::connect:
            // The order of these tests matters: -1 means that no route is free, and the other
            // negative values mean that the target can't take one. From 0 up it is the route
            // index, so 6 opens route page 1 (6 / 4) and is announced as route 7.
            if (drop.route == -1)
                setStatus (*this, "All 12 routes used. Set a source to Off first.");
            else if (drop.route < 0)
                setStatus (*this, "This target is unavailable.");
            else
            {
                refreshRouteRows();
                showRoutePage (drop.route / 4);
                setStatus (*this, "Route " + juce::String (drop.route + 1) + ": adjust Amount; choose Off to remove.");
            }
            break;
    }
    // Every outcome ends here, including a cancelled drop, so that the loose cable and the target
    // outlines disappear.
    wireOverlay.repaint();
}

int MainPage::findDropTarget (juce::Point<float> point)
{
    return vorn::cable::findDropTargetIn (gatherDropTargets (*this), point);
}

// Builds one route's geometry from current values without going through the cableGeometries cache.
// An index outside 0 to 11 returns false and leaves the caller's geometry untouched.
bool MainPage::buildCableGeometry (int route, vorn::cable::CableGeometry& geometry)
{
    if (route < 0 || route >= 12)
        return false;
    return vorn::cable::buildCableGeometry (gatherCableInputs (*this, route), geometry);
}

void MainPage::drawCable (juce::Graphics& g, juce::Point<float> end, float alpha, float lineWidth)
{
    g.setColour (paletteAccent4.withAlpha (alpha));
    g.strokePath (vorn::cable::makeCableCurve (cableInteraction.cableStart(), end, 0.0f), juce::PathStrokeType (lineWidth));
}

// Paints in two independent parts: the route cables while wiring is shown, then the jack drag on
// top. The drag part also runs with wiring hidden, so a connection can be made without turning it
// on.
void MainPage::paintCables (juce::Graphics& g)
{
    const auto& cables = cableInteraction;
    if (showWiring.getToggleState())
    {
        const bool selectionCurrent = cables.isSelectionCurrent();
        const auto inputs = gatherAllCableInputs (*this);
        for (int r = 0; r < 12; ++r)
        {
            const auto& in = inputs[(size_t) r];
            const auto* cable = cableGeometries.get (in);
            if (cable == nullptr)
                continue;

            // Each route is painted whole before the next, so a later cable covers an earlier label.
            const auto look = lookOf (*this, in, cable, selectionCurrent);
            // The halo in the background colour goes under the coloured line and is wider, which
            // separates crossing cables: 6 under 3 leaves 1.5 on each side when highlighted, 4
            // under 1.8 leaves 1.1 otherwise.
            g.setColour (look.halo.withAlpha (0.7f));
            g.strokePath (cable->curve, juce::PathStrokeType (look.highlighted ? 6.0f : 4.0f));
            g.setColour (look.colour);
            g.strokePath (cable->curve, juce::PathStrokeType (look.highlighted ? 3.0f : 1.8f));
            g.fillEllipse (cable->end.x - 3.0f, cable->end.y - 3.0f, 6.0f, 6.0f);
            if (look.highlighted)
            {
                g.drawRoundedRectangle (in.targetBounds.toFloat().reduced (1.0f), 5.0f, 2.0f);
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

    if (! cables.isDraggingJack())
        return;

    const auto targets = gatherDropTargets (*this);
    for (int k = 0; k < vorn::routeTargetListSize; ++k)
        if (const auto& bounds = targets.controls[(size_t) k])
        {
            const bool hover = vorn::routeTargetParameters[(size_t) k] == cables.dropTarget();
            g.setColour (paletteAccent4.withAlpha (hover ? 0.95f : 0.35f));
            g.drawRoundedRectangle (bounds->toFloat().reduced (1.0f), 5.0f, hover ? 2.5f : 1.0f);
        }
    g.setColour (paletteAccent4.withAlpha (0.45f));
    for (const auto& wave : { targets.upperWave, targets.lowerWave })
        g.drawRoundedRectangle (wave.toFloat().reduced (1.0f), 5.0f, 1.5f);

    g.setColour (paletteAccent4.withAlpha (0.35f));
    // Shows where the dragged source already goes. These curves all begin at the pressed jack, not
    // at the jack their route normally starts from, and routes whose target isn't shown are left
    // out.
    for (int r = 0; r < 12; ++r)
    {
        const auto values = routerow::readRouteValues (processor, r);
        if (routerow::sourceOf (values) != cables.draggedSource())
            continue;
        if (auto* control = shownTargetControl (*this, routerow::targetOf (values)))
            g.strokePath (vorn::cable::makeCableCurve (cables.cableStart(), vorn::cable::wholePixelCentre (canvasBoundsOf (*this, *control)), 0.0f),
                          juce::PathStrokeType (1.5f));
    }

    const auto end = cables.cableEnd();
    drawCable (g, end, 1.0f, 2.5f);
    g.setColour (paletteAccent4);
    g.fillEllipse (end.x - 4.0f, end.y - 4.0f, 8.0f, 8.0f);
}

// Returns the route under a canvas point, or -1. It gives -1 whenever wiring is hidden or a jack
// is being dragged, so cables can't be picked in either state.
int MainPage::findRouteAt (juce::Point<float> point)
{
    if (! showWiring.getToggleState() || cableInteraction.isDraggingJack())
        return -1;

    // Off the labels, a visible control of the page keeps its clicks even where a cable crosses it.
    auto onControl = [this, point]
    {
        // The cable layer is itself a child of the canvas and has to be left out, or its own
        // bounds would count as a control covering the point.
        for (auto* child : canvas.getChildren())
            if (child != &wireOverlay && child->isVisible() && vorn::cable::containsHalfOpen (child->getBoundsInParent(), point))
                return true;
        return false;
    };
    return vorn::cable::findRouteAtPoint (cableGeometries, gatherAllCableInputs (*this), point, onControl);
}

// Handles the mouse on the cables. Actions 0, 2 and 3 each finish the running amount drag before
// anything else, so no adjustment stays open across a new press or the amount dialog. Action 3
// opens that dialog here, unlike on a jack.
void MainPage::handleCableMouse (const juce::MouseEvent& event, int action)
{
    const auto e = event.getEventRelativeTo (&canvas);
    const auto pointer = e.position;
    auto& cables = cableInteraction;

    if (action == 2)
    {
        cables.finishAmountDrag();
        return;
    }
    if (action == 3)
    {
        cables.finishAmountDrag();
        if (const int route = findRouteAt (pointer); route >= 0)
            showRouteAmountDialog (route);
        return;
    }
    if (action == 0)
    {
        cables.finishAmountDrag();
        const int route = findRouteAt (pointer);
        if (route < 0)
            return;

        // The second argument is true only for a left press without the right button, so opening
        // the menu is told apart from a press that may adjust the amount. The press comes before
        // selectedEntry below, which reads the route it selected.
        cables.pressCable (route, ! e.mods.isRightButtonDown() && e.mods.isLeftButtonDown(), pointer.y);
        showRoutePage (route / 4);
        setStatus (*this, "Route " + juce::String (route + 1) + ": drag wire up/down for amount.");

        if (e.mods.isRightButtonDown())
        {
            const auto entry = cables.selectedEntry();
            juce::PopupMenu menu;
            menu.addItem (1, "Remove connection");
            menu.addItem (2, entry.muted ? "Unmute connection" : "Mute connection");
            menu.addItem (3, "Set exact amount...");
            menu.addSeparator();
            menu.addItem (4, "Show only this source");
            menu.addItem (5, "Show all sources");
            const auto screen = e.getScreenPosition();
            // The menu returns at once and answers later, when the window may be gone. The safe
            // pointer then reads null and the answer is dropped; the entry is captured by value
            // and keeps the route as it was when the menu opened.
            juce::Component::SafePointer<juce::Component> safe (&window);
            menu.showMenuAsync (juce::PopupMenu::Options()
                                    .withTargetComponent (&wireOverlay)
                                    .withTargetScreenArea ({ screen.x, screen.y, 1, 1 }),
                                [safe, entry] (int result)
                                {
                                    if (auto* editor = getPageFromSafePointer (safe))
                                        editor->handleRouteMenuResult (entry, result);
                                });
        }
        wireOverlay.repaint();
        return;
    }

    // Drag: 150 px up add 1.0 (100 %) to the depth of the cable pressed.
    if (action == 1 && cables.amountDragParameter() >= 0 && cables.dragAmount (pointer.y, showWiring.getToggleState()))
        wireOverlay.repaint();
}

// Carries out the menu choice. The check covers every item, including the dialog and the filter,
// whose calls carry no revision of their own. A dismissed menu gives 0 and reaches the default
// case.
void MainPage::handleRouteMenuResult (const RouteMenuEntry& entry, int result)
{
    if (! processor.routeMatches (entry.route, entry.source, entry.target, entry.revision))
        return; // the route changed since the menu opened

    switch (result)
    {
        case 1:
            // The selection is cleared and the message shown only if the processor reports that it
            // removed the route.
            if (processor.disconnectRoute (entry.route, entry.source, entry.target, entry.revision))
            {
                cableInteraction.clearSelection();
                wireOverlay.repaint();
                setStatus (*this, "Route " + juce::String (entry.route + 1) + " disconnected.");
            }
            break;
        case 2:
            // The new state is the opposite of what the menu displayed, so the action matches the
            // item text the user clicked.
            processor.setRouteMuted (entry.route, ! entry.muted, entry.source, entry.target, entry.revision);
            refreshRoutingButtons();
            wireOverlay.repaint();
            break;
        case 3: showRouteAmountDialog (entry.route); break;
        case 4: showSourceWires (entry.source); break;
        case 5: showSourceWires (0); break;
        default: break;
    }
}

// Turns the wiring on and filters it to one source, with 0 for all. Source 5 selects item id 6,
// and values outside 0 to 14 are held to that range.
void MainPage::showSourceWires (int source)
{
    cableInteraction.clearSelection (true);
    // The filter's onChange calls this method, so a notification here would make it call itself
    // again.
    wireSourceFilter.setSelectedId (juce::jlimit (0, 14, source) + 1, juce::dontSendNotification);
    showWiring.setToggleState (true, juce::dontSendNotification);
    // The toggle was set without notification, so its click handler is run by hand to apply the
    // wiring state.
    if (showWiring.onClick)
        showWiring.onClick();
    wireOverlay.repaint();
}

// Finds the route target under the mouse, passes it on as the hovered target, or -1 for none, and
// then repaints the cables whose look changed.
void MainPage::updateHoveredTarget()
{
    if (! showWiring.getToggleState())
    {
        cableRepaints.forget(); // the wiring's toggle repaints the whole layer when it comes back
        tickCableArea = {};
        return;
    }

    int hovered = -1;
    auto* under = canvas.getComponentAt (canvas.getMouseXYRelative());
    // getComponentAt gives the deepest component, which may be a part inside a knob, so a control
    // also matches when it is an ancestor of that component.
    if (under != nullptr)
        for (const int parameter : vorn::routeTargetParameters)
            if (auto* control = shownTargetControl (*this, parameter); control != nullptr
                && (under == control || control->isParentOf (under)))
            {
                hovered = parameter;
                break;
            }
    cableInteraction.hover (hovered);
    repaintChangedCables();
}

// Repaints only the area that changed since the last check, and leaves that area in tickCableArea,
// empty when nothing needed painting.
void MainPage::repaintChangedCables()
{
    tickCableArea = {};
    // A jack drag draws the page's drop targets as well: the whole layer.
    if (cableInteraction.isDraggingJack())
    {
        cableRepaints.forget();
        tickCableArea = wireOverlay.getLocalBounds();
    }
    else
    {
        const bool selectionCurrent = cableInteraction.isSelectionCurrent();
        const auto inputs = gatherAllCableInputs (*this);
        std::array<vorn::cable::CableLook, 12> looks;
        std::array<juce::Rectangle<int>, 12> areas;
        for (size_t r = 0; r < 12; ++r)
        {
            const auto* cable = cableGeometries.get (inputs[r]);
            looks[r] = lookOf (*this, inputs[r], cable, selectionCurrent);
            if (cable != nullptr)
                areas[r] = vorn::cable::paintedArea (*cable, looks[r]);
        }
        // A route without a cable still passes its look, with drawn false and an empty area, so
        // all twelve entries stay aligned by route index.
        tickCableArea = cableRepaints.changedArea (looks, areas);
    }

    if (! tickCableArea.isEmpty())
    {
        wireOverlay.repaint (tickCableArea);
        tickRepaints.note (wireOverlay);
    }
}
