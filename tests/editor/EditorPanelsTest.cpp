// The filter/effects and unison panels in a real editor: where their controls sit and what they are
// called, the effects connector, the keys and buttons that close them, and which page answers for a
// parameter's shown widget.
#include "tests/editor/EditorTestSupport.h"

#include "engine/parameters/RoutingTable.h"

namespace
{
using edittest::EditorTest;

// Opens real editors and checks the filter/effects and unison panels through the widgets they own,
// looked up by parameter index. Layout checks first set the editor to 1380 x 940, so the expected
// rectangles are fixed numbers. The connector test goes from the panel's boxes to the processor's
// route parameters and back to the status text, while the overlay tests follow which panel is
// shown and which lies in front. Button clicks arrive as messages, so each triggerClick is
// followed by pumpMessages before its effect is checked.
TEST_F (EditorTest, FilterFxPanelHoldsItsKnobsWithTheirLabelsAndPlaces)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    auto& panel = *e.page().filterFxPanel();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (230, 65, 1134, 770));

    // Indices 288 to 330 must each have a widget that is a direct child of the panel; a gap in the
    // range stops the test at the index printed.
    for (int i = 288; i <= 330; ++i)
    {
        juce::Component* widget = panel.widgets().find (i);
        ASSERT_NE (widget, nullptr) << i;
        EXPECT_EQ (widget->getParentComponent(), &panel) << i;
        // Boxes and buttons give null here, so the caption rules apply to knobs alone.
        if (auto* knob = panel.widgets().knob (i))
        {
            for (const char* word : { "Distortion", "Mod FX", "Delay", "Reverb", " Hz", " ms", " dB", "seconds" })
                EXPECT_FALSE (knob->getCaption().contains (word)) << i << " " << knob->getCaption();
            // A caption equal to its own upper-case copy contains no lower-case letter.
            EXPECT_EQ (knob->getCaption(), knob->getCaption().toUpperCase()) << i;
            EXPECT_FALSE (knob->isHorizontal()) << i;
        }
    }
    struct Label { int index; const char* text; };
    for (const auto& l : { Label { 290, "CUTOFF" }, Label { 299, "DRIVE" }, Label { 307, "MIX" }, Label { 314, "STEREO PHASE" },
                           Label { 321, "LOW CUT" }, Label { 322, "HIGH CUT" }, Label { 327, "PRE-DELAY" }, Label { 330, "MIX" } })
        EXPECT_EQ (panel.widgets().knob (l.index)->getCaption(), l.text) << l.index;

    // The delay column (c = 576): boxes on, clock, ping; knobs time .. mix in two columns.
    using R = juce::Rectangle<int>;
    struct Place { int index; R bounds; };
    // Boxes start at c + 12 = 588 and step down by 31 (27 high, 4 apart). Knobs start at c + 10 =
    // 586 and c + 136 = 712 and step down by 83 (80 high, 3 apart). Places do not follow index
    // order: 320 sits above 318.
    for (const auto& p : { Place { 316, R (588, 310, 240, 27) }, Place { 317, R (588, 341, 240, 27) },
                           Place { 320, R (588, 372, 240, 27) }, Place { 318, R (586, 410, 120, 80) },
                           Place { 319, R (712, 410, 120, 80) }, Place { 321, R (586, 493, 120, 80) },
                           Place { 322, R (712, 493, 120, 80) }, Place { 323, R (586, 576, 120, 80) } })
    {
        EXPECT_EQ (panel.widgets().find (p.index)->getBounds(), p.bounds) << p.index;
    }
    for (int i = 331; i <= 342; ++i) // the effects targets of the routes: never shown
        EXPECT_EQ (e.page().findParameterWidget (i), nullptr) << i;
    // Item positions count from 0, so this is the sixth entry of the list.
    EXPECT_EQ (panel.widgets().box (289)->getItemText (5), "Notch");
    EXPECT_EQ (panel.widgets().box (288)->getItemText (1), "Enabled");
}

TEST_F (EditorTest, ConnectorReusesARouteAndReportsAFullMatrix)
{
    auto& e = openEditor();
    auto& panel = *e.page().filterFxPanel();
    EXPECT_EQ (panel.modSourceBox().getNumItems(), 14);
    EXPECT_EQ (panel.modTargetBox().getItemText (0), "Filter 1 cutoff Hz");
    EXPECT_EQ (panel.modTargetBox().getItemText (19), "Reverb mix");

    // Reads a route's source parameter as it is now; 0 means the route is free.
    auto sourceOf = [this] (int route) { return processor->rawParameters[(size_t) vorn::routeParameters (route).source]->load(); };
    auto usedRoutes = [&sourceOf]
    {
        int used = 0;
        for (int r = 0; r < 12; ++r)
            used += sourceOf (r) != 0.0f ? 1 : 0;
        return used;
    };
    // Finds the lowest free route, the one the connector is expected to take. A new processor may
    // already have routes in use, so the number is worked out rather than assumed.
    int firstFree = 0;
    while (firstFree < 12 && sourceOf (firstFree) != 0.0f)
        ++firstFree;
    ASSERT_LT (firstFree, 12);
    const int usedBefore = usedRoutes();

    // Selecting without notification changes the box alone; the connection is made when the button
    // or connectSelected reads the selection.
    panel.modSourceBox().setSelectedId (6, juce::dontSendNotification);  // LFO 3
    // Target ids start at 61 for item 0, so item 19, "Reverb mix", has id 61 + 19 = 80.
    panel.modTargetBox().setSelectedId (80, juce::dontSendNotification); // Reverb mix
    panel.connectButton().triggerClick();
    guitest::pumpMessages();
    const auto first = panel.connectStatus().getText();
    // The message counts routes from 1, the parameters from 0: a first free route of 3 is shown as
    // "route 4".
    EXPECT_EQ (first, "Connected to route " + juce::String (firstFree + 1) + ". Edit amount in the modulation matrix.");
    EXPECT_EQ (sourceOf (firstFree), 6.0f);
    EXPECT_EQ (usedRoutes(), usedBefore + 1);
    // Same source and target as before, this time called directly, so no messages need to be
    // pumped. The existing route must be found and reported instead of filling another.
    panel.connectSelected();
    EXPECT_EQ (panel.connectStatus().getText(), first); // the same route, no second one
    EXPECT_EQ (usedRoutes(), usedBefore + 1);

    // Every route in use: refused, nothing changed.
    for (int t = 61; t <= 79 && usedRoutes() < 12; ++t)
    {
        panel.modTargetBox().setSelectedId (t, juce::dontSendNotification);
        panel.connectSelected();
        EXPECT_TRUE (panel.connectStatus().getText().startsWith ("Connected to route ")) << t;
    }
    ASSERT_EQ (usedRoutes(), 12);
    // The undo history is measured before the refused attempt; a refusal must not leave an undo
    // step that would change nothing.
    const auto steps = processor->routeUndo.size();
    // Another source than the 6 used in the loop, so the request cannot be met by reusing one of
    // the routes just filled.
    panel.modSourceBox().setSelectedId (2, juce::dontSendNotification);
    panel.modTargetBox().setSelectedId (79, juce::dontSendNotification);
    panel.connectSelected();
    EXPECT_EQ (panel.connectStatus().getText(), "All routes occupied.");
    EXPECT_EQ (processor->routeUndo.size(), steps);
}

TEST_F (EditorTest, PanelsCloseByButtonsAndDone)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    e.overlays().showPage (vorn::page::Overlay::filterFxPage);
    auto& fx = *e.page().filterFxPanel();
    EXPECT_TRUE (fx.isVisible());
    // The panel's way back to the oscillators hides it, with no other overlay involved.
    fx.oscillatorsButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_FALSE (fx.isVisible());

    e.overlays().showPage (vorn::page::Overlay::unisonPage);
    auto& unison = *e.page().reesePanel();
    // Unlike the filter/effects panel, which starts at x = 230, the unison page covers the whole
    // canvas.
    EXPECT_EQ (unison.getBounds(), juce::Rectangle<int> (0, 0, 1380, 940));
    EXPECT_EQ (unison.widgets().box (94)->getParentComponent(), &unison);
    EXPECT_EQ (unison.widgets().box (94)->getBounds(), juce::Rectangle<int> (445, 370, 240, 34));
    EXPECT_EQ (unison.widgets().knob (95)->getCaption(), "DETUNE");

    // Unison over filter/effects, then Done: filter/effects shows again.
    e.overlays().showPage (vorn::page::Overlay::filterFxPage);
    e.overlays().showPage (vorn::page::Overlay::unisonPage);
    // Children with a higher index are painted later and so lie in front; both panels are visible
    // here, and the order decides which one is seen.
    EXPECT_GT (e.pageCanvas().getIndexOfChildComponent (&unison), e.pageCanvas().getIndexOfChildComponent (&fx));
    // Done hides the unison page alone. The filter/effects panel beneath kept its visible state,
    // so it appears without being opened again.
    unison.doneButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_FALSE (unison.isVisible());
    EXPECT_TRUE (fx.isVisible());
}

TEST_F (EditorTest, TheShownWidgetOfAParameterIsAnsweredByItsOwnerWhileItsPageShows)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    namespace param = vorn::param;
    using Show = std::function<void (VornEditor&)>;
    // Does nothing, leaving the page as the loop has reset it, with both panels hidden.
    const Show page = [] (VornEditor&) {};
    const Show filterFx = [] (VornEditor& ed) { ed.overlays().showPage (vorn::page::Overlay::filterFxPage); };
    const Show unison = [] (VornEditor& ed) { ed.overlays().showPage (vorn::page::Overlay::unisonPage); };
    struct Case
    {
        const char* name;
        int parameter;
        Show show;
        bool shown;
    };
    // A new editor shows oscillator A above and B on the oscillator page, the first route rows and
    // LFO 1. The cases pair a widget in view with one of the same kind that is out of view, and
    // repeat the panel knobs with their panel hidden and shown.
    const Case cases[] = {
        { "oscillator A's knob", param::aScan, page, true },
        { "the oscillator page's knob", param::bFold, page, true },
        { "another oscillator page's knob", param::cScan, page, false },
        { "the first route row's amount", vorn::routeParameters (0).depth, page, true },
        { "a route row on another page", vorn::routeParameters (4).depth, page, false },
        { "LFO 1's rate", param::lfoRate, page, true },
        { "LFO 2's rate while LFO 1 shows", param::lfo2Rate, page, false },
        { "a filter knob on the hidden panel", param::filter1Cutoff, page, false },
        { "a filter knob on the shown panel", param::filter1Cutoff, filterFx, true },
        { "a unison knob on the hidden page", param::unisonDetune, page, false },
        { "a unison knob on the shown page", param::unisonDetune, unison, true },
        { "a parameter the page never shows", param::seqDirection, page, false },
    };
    for (const auto& c : cases)
    {
        // Brings the editor back to the plain page before each case, so that a panel opened by one
        // case cannot make the next one pass or fail.
        e.overlays().closeWaveTools();
        e.page().filterFxPanel()->setVisible (false);
        e.page().reesePanel()->setVisible (false);
        c.show (e);
        // Gives null for a widget that exists but is out of view, such as the filter cutoff while
        // its panel is hidden.
        auto* widget = e.page().findShownParameterWidget (c.parameter);
        EXPECT_EQ (widget != nullptr, c.shown) << c.name;
        // When shown, it must be the very widget the lookup by parameter gives, not a second
        // control for the same parameter.
        if (c.shown)
            EXPECT_EQ (widget, e.page().findParameterWidget (c.parameter)) << c.name;
    }
}

} // namespace
