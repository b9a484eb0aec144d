// Screenshots of the cables and route rows (build/screenshots/cables-*.png, route-*.png), with the
// decisive pixels checked: the end dots of a positive, a negative and a muted route.
#include "tests/editor/CableTestSupport.h"

namespace
{
// Drives a real editor with a known set of routes and reads single pixels of the painted result.
// connectSeveral() makes the routes and endOf() finds where a route's cable finishes. Both reach
// into the open editor, so openAtScale() has to come first; it also switches every route Off,
// which leaves the routes made here as the only ones.
class CableScreenshotTest : public cabletest::WindowedEditorTest
{
protected:
    // Route indices as connectRoute() returned them; they go to routeParameters(),
    // buildCableGeometry() and the comparison with selectedRoute().
    struct Routes { int positive, negative, muted, velocity, wheel, sequence; };

    // The velocity and sequence routes keep the depth that connectRoute() gives them; only the
    // positive, negative and wheel depths are set here.
    Routes connectSeveral()
    {
        Routes r {};
        r.positive = processor->connectRoute (1, vorn::param::aScan);
        r.negative = processor->connectRoute (2, vorn::param::bBend);
        r.muted = processor->connectRoute (11, vorn::param::aFold);
        r.velocity = processor->connectRoute (3, vorn::param::ring);
        r.wheel = processor->connectRoute (9, vorn::param::lfoRate);
        r.sequence = processor->connectRoute (13, vorn::param::pm);
        processor->setRouteParameter (vorn::routeParameters (r.positive).depth, 0.5f);
        processor->setRouteParameter (vorn::routeParameters (r.negative).depth, -0.6f);
        processor->setRouteParameter (vorn::routeParameters (r.muted).mute, 1.0f);
        processor->setRouteParameter (vorn::routeParameters (r.wheel).depth, 0.0f);
        // openAtScale() stopped the editor's timer, so no tick brings the rows and buttons up to
        // date; without these calls they could paint the state from before the connections.
        modulation().refreshRows();
        modulation().refreshButtons();
        return r;
    }

    // The point is in canvas coordinates with its fraction cut off, so it can serve as an image
    // pixel only at scale 100. EXPECT is used because gtest's ASSERT macros can't return from a
    // function with a result; a failure is recorded and the caller still gets a point.
    juce::Point<int> endOf (int route)
    {
        vorn::cable::CableGeometry g;
        EXPECT_TRUE (cables().buildCableGeometry (route, g));
        return g.end.toInt();
    }
};

TEST_F (CableScreenshotTest, CablesSelectedMutedAndNegativeWithLabels)
{
    for (const int scale : { 100, 125 })
    {
        SCOPED_TRACE (scale);
        processor = std::make_unique<VornProcessor>();
        auto& e = openAtScale (scale);
        const auto routes = connectSeveral();
        modulation().showSourceWires (0);

        vorn::cable::CableGeometry g;
        ASSERT_TRUE (cables().buildCableGeometry (routes.positive, g));
        auto mouse = pageMouse();
        // The label's centre is a canvas position that PageMouse converts through the page's
        // scale, so the same click finds the cable at 125 as well.
        mouse.click (g.labelBox.getCentre());
        ASSERT_EQ (cables().gestures().selectedRoute(), routes.positive);
        const auto image = guitest::paintToImage (e);
        guitest::saveScreenshot (image, "cables-wiring-" + juce::String (scale));

        // The selected cable is drawn fully opaque: its end dot is accent slot 9; the label is wide.
        if (scale == 100)
            EXPECT_TRUE (guitest::isInk (image.getPixelAt (endOf (routes.positive).x, endOf (routes.positive).y), paletteAccent4, 2))
                << image.getPixelAt (endOf (routes.positive).x, endOf (routes.positive).y).toString();
        // The editor refers to its processor, so it has to go before the next pass replaces that
        // processor.
        editor.reset();
    }
}

TEST_F (CableScreenshotTest, EndDotsOfPositiveNegativeAndMutedRoutes)
{
    auto& e = openAtScale (100);
    const auto routes = connectSeveral();
    modulation().showSourceWires (0);

    struct Probe { int route; int target; juce::Colour colour; const char* name; };
    const Probe probes[] = {
        { routes.positive, vorn::param::aScan, paletteAccent4, "positive" },
        { routes.negative, vorn::param::bBend, paletteAccent3, "negative" },
        { routes.muted, vorn::param::aFold, paletteMutedText, "muted" },
    };
    // With equal accents the positive and negative probes below would pass even if the sign of the
    // depth made no difference to the colour.
    ASSERT_NE (paletteAccent3, paletteAccent4);
    for (const auto& p : probes)
    {
        // Hovering goes by target parameter, not by route, which is why each probe carries both.
        cables().gestures().hover (p.target); // highlighted: drawn at alpha 1
        const auto image = guitest::paintToImage (e);
        const auto end = endOf (p.route);
        EXPECT_TRUE (guitest::isInk (image.getPixelAt (end.x, end.y), p.colour, 2))
            << p.name << " " << image.getPixelAt (end.x, end.y).toString() << " expected " << p.colour.toString();
        guitest::saveScreenshot (image, juce::String ("cables-hover-") + p.name);
    }
}

TEST_F (CableScreenshotTest, JackDragWithHighlightedTargets)
{
    auto& e = openAtScale (100);
    connectSeveral();
    const auto over = controlCentre (vorn::param::bScan);
    // The events go straight to the jack's handler instead of through a hit test, so the drag can
    // go on after a panel opens over the page.
    onJack (0, jackCentre (0), GesturePhase::press);
    onJack (0, over, GesturePhase::drag);
    ASSERT_EQ (cables().gestures().dropTarget(), vorn::param::bScan);
    const auto image = guitest::paintToImage (e);
    guitest::saveScreenshot (image, "cables-jack-drag");
    // The live cable's end dot (diameter 8) in slot 9.
    EXPECT_TRUE (guitest::isInk (image.getPixelAt ((int) over.x, (int) over.y), paletteAccent4, 2));

    // The page changes while the jack is still held: the same gesture must then find a target on
    // the newly shown page.
    e.overlays().showPage (vorn::page::Overlay::filterFxPage);
    const auto cutoff = controlCentre (vorn::param::filter1Cutoff);
    onJack (0, cutoff, GesturePhase::drag);
    EXPECT_EQ (cables().gestures().dropTarget(), vorn::param::filter1Cutoff);
    guitest::saveScreenshot (guitest::paintToImage (e), "cables-jack-drag-filter-panel");
    // No modifiers are passed because no button is down any more at a release; the default would
    // report the left one.
    onJack (0, cutoff, GesturePhase::release, {});
}

TEST_F (CableScreenshotTest, RoutePagesAndTheAmountDialog)
{
    auto& e = openAtScale (100);
    connectSeveral();
    // Sources 5 to 8 go to entries 26, 34, 42 and 50 of the target table. With the six routes
    // above and the one below that makes eleven connections, one short of the 12 routes.
    for (int k = 0; k < 4; ++k)
        processor->connectRoute (5 + k, vorn::routeTargetParameters[(size_t) (26 + 8 * (k % 4))]);
    processor->connectRoute (12, vorn::param::delayMix);
    processor->setRouteParameter (vorn::routeParameters (9).fxTarget, 7.0f); // fx + ext shows the fx item
    modulation().refreshRows();
    modulation().refreshButtons();
    modulation().showSourceWires (0);

    for (int page = 1; page <= 3; ++page)
    {
        // The synchronous notification makes the page change take effect before the paint on the
        // next line; an asynchronous one would wait for the message loop.
        modulation().routePageBox().setSelectedId (page, juce::sendNotificationSync);
        // The crop is in editor pixels, x 230 to 1364 and y 686 to 834, and so fits only the
        // layout at scale 100.
        const auto image = guitest::paintToImage (e).getClippedImage ({ 230, 686, 1134, 148 });
        guitest::saveScreenshot (image, "route-page-" + juce::String (page));
    }

    modulation().openAmountDialog (1);
    ASSERT_NE (modulation().amountDialog(), nullptr);
    guitest::widgetById<juce::TextEditor> (*modulation().amountDialog(), "routeAmountValue").setText ("250");
    // Called directly so that the typed text is parsed before the paint, without waiting for the
    // text box's own events.
    modulation().amountDialog()->parseRouteAmount();
    const auto image = guitest::paintToImage (e);
    guitest::saveScreenshot (image, "route-amount-dialog");
    // The dialog's panel fill at a corner inside its outline.
    EXPECT_TRUE (guitest::isInk (image.getPixelAt (475 + 10, 365 + 170), palettePanel, 2));
}

} // namespace
