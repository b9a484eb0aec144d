// The cable overlay on its own page with a stand-in widget locator: cables end on the widgets the
// locator shows, wherever they lie, the jack gestures tell the listener what follows, and a selection
// or a cable menu outlives no load.
#include <gtest/gtest.h>

#include "editor/CableOverlay.h"
#include "editor/ParameterWidgetLocator.h"
#include "tests/editor/GuiTestSupport.h"
#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/sounddata/Breakpoints.h"
#include "engine/routes/RouteCodes.h"

#include <functional>
#include <map>

namespace
{
// Shows exactly the widgets a test has put in the map. A parameter that is absent gives null,
// which is how a test says that its target is not on screen.
struct StandInLocator : ParameterWidgetLocator
{
    juce::Component* findShownParameterWidget (int parameter) const override
    {
        const auto found = widgets.find (parameter);
        return found != widgets.end() ? found->second : nullptr;
    }
    // Plain pointers without ownership: the widgets belong to the page fixture, which declares
    // them before the locator so that they outlive it.
    std::map<int, juce::Component*> widgets;
};

// Writes each request down as text in the order it arrives. Comparing the whole list therefore
// checks the calls, their arguments and their order, and also that nothing else was asked.
struct CableRequests : CableOverlay::Listener
{
    juce::StringArray asked;

    void cableStatus (const juce::String& text) override { asked.add ("status " + text); }
    void cableRouteConnected (int route) override { asked.add ("connected " + juce::String (route)); }
    void cableRoutePressed (int route) override { asked.add ("pressed " + juce::String (route)); }
    void cableSourceWiresAsked (int source) override { asked.add ("wires " + juce::String (source)); }
    void cableAmountDialogAsked (int route) override { asked.add ("amount " + juce::String (route)); }
    void cableRouteChanged() override { asked.add ("route changed"); }
};

struct OverlayOnAPage
{
    OverlayOnAPage()
    {
        // Sets every route's source to Off, so a test starts with an empty table and its first
        // connection takes route 0, as the expected "connected 0" relies on.
        for (int r = 0; r < vorn::routeCount; ++r)
            processor.setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
        page.setSize (vorn::page::canvasWidth, vorn::page::canvasHeight);
        for (auto* c : { &knob, &panel })
            page.addAndMakeVisible (c);
        panel.addAndMakeVisible (panelKnob);
        knob.setBounds (600, 300, 80, 60);
        panel.setBounds (230, 65, 1134, 770);
        panelKnob.setBounds (100, 100, 90, 70); // (330, 165) on the page
        overlay.addJacksAndLayer();
        overlay.place (vorn::page::computePageLayout (pageState));
    }

    /** A mouse action on a jack at a page point. */
    void onJack (int jack, juce::Point<float> at, GesturePhase action, juce::ModifierKeys mods = guitest::leftButton())
    {
        // The overlay expects positions relative to the jack, so the page point is converted. It
        // may lie far outside the jack, because a component that was pressed keeps receiving the
        // drag and release.
        auto& j = overlay.jack (jack);
        overlay.jackMouse (jack, guitest::mouseEvent (j, j.getLocalPoint (&page, at), mods, {}), action);
    }
    // Uses the same whole pixel rounding as the start of a cable, so the two compare exactly: a 25
    // px wide jack at x 244 has its centre at 256, not 256.5.
    juce::Point<float> jackCentre (int jack) { return vorn::cable::wholePixelCentre (overlay.jack (jack).getBounds()); }
    /** A left press and release on the cable layer at a page point. */
    void clickLayer (juce::Point<float> at)
    {
        auto& layer = overlay.cableLayer();
        const auto local = layer.getLocalPoint (&page, at);
        overlay.layerMouse (guitest::mouseEvent (layer, local, guitest::leftButton(), local), GesturePhase::press);
        // The release carries no modifiers, because the button is no longer down by then.
        overlay.layerMouse (guitest::mouseEvent (layer, local, {}, local), GesturePhase::release);
    }
    void tick()
    {
        // The repaint log is thrown away after each tick; these tests look only at what the tick
        // does to the selection.
        vorn::page::TickRepaintLog repaints;
        overlay.tick (repaints);
    }

    VornProcessor processor;
    juce::Component page, knob, panel, panelKnob;
    vorn::page::PageState pageState;
    StandInLocator locator;
    CableRequests requests;
    // Declared last because it is built from the members above: they exist before it and are
    // destroyed after it.
    CableOverlay overlay { processor, page, pageState, locator, requests };
};
} // namespace

TEST (CableOverlayTest, CablesEndOnTheWidgetsTheLocatorShows)
{
    struct Row
    {
        const char* what;
        // Runs after the route is connected and the wiring of all sources is shown, so a row can
        // still replace that filter, as the last one does.
        std::function<void (OverlayOnAPage&)> arrange;
        bool drawn;
        juce::Point<float> end;
    };
    // The end is the centre of the widget on the page. The knob gives 600 + 40 and 300 + 30; the
    // one in the panel gives 230 + 100 + 45 = 375 and 65 + 100 + 35 = 200. The last row shows the
    // wires of source 1 only, which leaves out Macro 1, source 11.
    const Row rows[] {
        { "a widget on the page", [] (OverlayOnAPage& o) { o.locator.widgets[vorn::param::aBend] = &o.knob; }, true, { 640.0f, 330.0f } },
        { "a widget in a panel, in page coordinates", [] (OverlayOnAPage& o) { o.locator.widgets[vorn::param::aBend] = &o.panelKnob; },
          true, { 375.0f, 200.0f } },
        { "no widget shows the target", [] (OverlayOnAPage&) {}, false, {} },
        { "the wiring of another source", [] (OverlayOnAPage& o) { o.locator.widgets[vorn::param::aBend] = &o.knob; o.overlay.showWires (true, 1); },
          false, {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        OverlayOnAPage o;
        const int route = o.processor.connectRoute ((int) vorn::ModSource::macro1, vorn::param::aBend); // from fixed jack 2
        o.overlay.showWires (true, 0);
        row.arrange (o);

        vorn::cable::CableGeometry cable;
        ASSERT_EQ (o.overlay.buildCableGeometry (route, cable), row.drawn);
        if (! row.drawn)
            continue;
        EXPECT_EQ (cable.end, row.end);
        EXPECT_EQ (cable.start, o.jackCentre (2));
        EXPECT_EQ (o.overlay.findRouteAt (cable.labelBox.getCentre()), route);
        // The same point found the route one line earlier, so a miss now can only come from the
        // wiring being switched off.
        o.overlay.showWires (false, 0);
        EXPECT_EQ (o.overlay.findRouteAt (cable.labelBox.getCentre()), -1) << "hidden wiring takes no clicks";
    }
}

TEST (CableOverlayTest, JackGesturesTellTheListenerWhatFollows)
{
    using Arrange = std::function<void (OverlayOnAPage&)>;
    struct Row
    {
        const char* what;
        Arrange arrange;
        int jack;
        // A function and not a point, because a jack's centre is known only once the row's own
        // page has been built and laid out.
        std::function<juce::Point<float> (OverlayOnAPage&)> dropAt;
        juce::StringArray asked;
    };
    const Arrange knobShown = [] (OverlayOnAPage& o) { o.locator.widgets[vorn::param::aBend] = &o.knob; };
    const auto onKnob = [] (OverlayOnAPage&) { return juce::Point<float> (640.0f, 330.0f); };
    // Routes are numbered from 0 in requests and from 1 in status texts, so "connected 0" goes
    // with "Route 1". Jack 4 is the row jack of route 0, which is Off here. In the clock row the
    // knob stays shown and enabled, so the refusal comes from the connection and not from the
    // search for a target.
    const Row rows[] {
        { "a click on Macro 1's jack shows its wires", knobShown, 2, [] (OverlayOnAPage& o) { return o.jackCentre (2); }, { "wires 11" } },
        { "a drop on a shown widget connects", knobShown, 2, onKnob, { "connected 0", "status Route 1: adjust Amount; choose Off to remove." } },
        { "a drop on a disabled widget cancels", [] (OverlayOnAPage& o) { o.locator.widgets[vorn::param::aBend] = &o.knob; o.knob.setEnabled (false); },
          2, onKnob, { "status Cable cancelled: drop on a highlighted target." } },
        { "a drop where the locator shows nothing cancels", [] (OverlayOnAPage&) {}, 2, onKnob,
          { "status Cable cancelled: drop on a highlighted target." } },
        { "a row without a source starts no drag", knobShown, 4, onKnob, { "status Choose a source in this row first." } },
        { "a drop on a rate whose LFO just went on a clock division is refused",
          [] (OverlayOnAPage& o)
          {
              o.locator.widgets[vorn::param::lfoRate] = &o.knob;
              o.processor.setParameterViaHost (vorn::param::lfo1Clock, 3.0f);
          },
          2, onKnob, { "status This target is unavailable." } },
        { "a drop with all 12 routes in use is refused",
          [] (OverlayOnAPage& o)
          {
              o.locator.widgets[vorn::param::aBend] = &o.knob;
              // Sources 1 to 12 go to target entries 24 to 35, so no two calls share a source or
              // an entry and each takes a route of its own.
              for (int k = 0; k < vorn::routeCount; ++k)
                  o.processor.connectRoute (1 + k, vorn::routeTargetParameters[(size_t) (24 + k)]);
          },
          2, onKnob, { "status All 12 routes used. Set a source to Off first." } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        OverlayOnAPage o;
        row.arrange (o);
        const auto to = row.dropAt (o);
        o.onJack (row.jack, o.jackCentre (row.jack), GesturePhase::press);
        // The drag and release are sent even where the press was turned down, and must then add
        // nothing to the list after its status text.
        o.onJack (row.jack, to, GesturePhase::drag);
        o.onJack (row.jack, to, GesturePhase::release, {});
        EXPECT_EQ (o.requests.asked, row.asked);
        EXPECT_FALSE (o.overlay.gestures().isDraggingJack());
    }

    // A right-press shows a row's wires, and does nothing at all on a row that is Off.
    OverlayOnAPage o;
    const int route = o.processor.connectRoute ((int) vorn::ModSource::velocity, vorn::param::aBend); // from the row's own jack
    // Row jacks follow the four fixed ones, so route 0 has jack 4. Jack 5 belongs to the next row,
    // which is Off and must leave the list at the single "wires 3" of velocity.
    o.onJack (4 + route, o.jackCentre (4 + route), GesturePhase::secondary, guitest::rightButton());
    o.onJack (5 + route, o.jackCentre (5 + route), GesturePhase::secondary, guitest::rightButton());
    EXPECT_EQ (o.requests.asked, juce::StringArray ("wires 3"));
}

TEST (CableOverlayTest, AfterALoadTheSelectionDropsAndMenuResultsAreIgnored)
{
    OverlayOnAPage o;
    o.locator.widgets[vorn::param::aBend] = &o.knob;
    const int macro1 = (int) vorn::ModSource::macro1;
    const int r = o.processor.connectRoute (macro1, vorn::param::aBend);
    o.overlay.showWires (true, 0);
    vorn::cable::CableGeometry g;
    ASSERT_TRUE (o.overlay.buildCableGeometry (r, g));
    o.clickLayer (g.labelBox.getCentre());
    ASSERT_EQ (o.overlay.gestures().selectedRoute(), r);
    // Stands for a menu opened now: it holds the route, its source and target, and the state
    // revision of this moment, by which a later result can be told to be out of date.
    const RouteMenuEntry shown { r, macro1, vorn::param::aBend, o.processor.stateRevision.load(), false };

    // A contour write moves the revision and leaves the routes as they are.
    auto contour = o.processor.readContour (0);
    contour.enabled = true;
    o.processor.setContour (0, contour);
    o.tick();
    EXPECT_EQ (o.overlay.gestures().selectedRoute(), -1);
    // The click on the label may have left requests in the list. Clearing it makes the check for
    // an empty list below speak of the menu results alone.
    o.requests.asked.clear();
    // Sends each item number from remove to all sources with the outdated entry, so no action gets
    // through, whichever one is chosen.
    for (int item = CableOverlay::removeItem; item <= CableOverlay::allSourcesItem; ++item)
        o.overlay.routeMenuResult (shown, item);
    EXPECT_EQ (vorn::routerow::sourceOf (vorn::routerow::readRouteValues (o.processor, r)), macro1);
    EXPECT_FALSE (vorn::routerow::isMuted (vorn::routerow::readRouteValues (o.processor, r)));
    EXPECT_TRUE (o.requests.asked.isEmpty()) << o.requests.asked.joinIntoString (", ");

    // A current entry acts: mute, then remove.
    const RouteMenuEntry current { r, macro1, vorn::param::aBend, o.processor.stateRevision.load(), false };
    o.overlay.routeMenuResult (current, CableOverlay::muteItem);
    EXPECT_TRUE (vorn::routerow::isMuted (vorn::routerow::readRouteValues (o.processor, r)));
    // The entry used for the mute is used again, so muting through the menu must not make that
    // entry stale.
    o.overlay.routeMenuResult (current, CableOverlay::removeItem);
    EXPECT_EQ (vorn::routerow::sourceOf (vorn::routerow::readRouteValues (o.processor, r)), 0);
    EXPECT_EQ (o.requests.asked, juce::StringArray ("route changed", "status Route 1 disconnected."));

    // A factory load drops a selection on the next tick as well.
    const int again = o.processor.connectRoute (macro1, vorn::param::aBend);
    // The label box from the first connection still serves, as source, widget and wiring are the
    // same again. Selecting a cable widens its label from 98 to 168 px around the same centre, so
    // the point stays valid.
    o.clickLayer (g.labelBox.getCentre());
    ASSERT_EQ (o.overlay.gestures().selectedRoute(), again);
    o.processor.loadFactoryPreset (0);
    o.tick();
    EXPECT_EQ (o.overlay.gestures().selectedRoute(), -1);
}
