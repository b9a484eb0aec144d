// The modulation section on its own page: what each of its widgets asks the listener and writes, what
// the rows and the wiring buttons show, and the exact amount dialog.
#include <gtest/gtest.h>

#include "editor/ModulationSection.h"
#include "editor/ParameterMenu.h"
#include "tests/editor/GuiTestSupport.h"
#include "tests/editor/HostRecorder.h"
#include "tests/engine/SetPlainParameter.h"
#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

#include <functional>
#include <vector>

namespace
{
using hosttest::HostRecorder;
using vorn::testing::setPlain;

// Writes each listener call down as text, in the order it arrives, so a test can compare the whole
// sequence: a missing call, an extra one or a swapped order all fail.
struct ModulationRequests : ModulationSection::Listener
{
    juce::StringArray asked;

    void modulationRoutePageAsked (int page) override { asked.add ("page " + juce::String (page)); }
    void modulationStatus (const juce::String& text) override { asked.add ("status " + text); }
    void modulationRouteEditStarting() override { asked.add ("edit starting"); }
    void modulationRoutesChanged() override { asked.add ("routes changed"); }
    void modulationWiringChanged (bool dropSelection) override { asked.add (dropSelection ? "wiring, drop selection" : "wiring"); }
};

// A modulation section built on a bare page, with a processor whose only connected route is macro
// 1 to A's bend. The closing tick brings the widgets in line with that route before a test looks
// at them.
struct SectionOnAPage
{
    SectionOnAPage()
    {
        // Source 0 means Off. Switching every route off first leaves the connection below as the
        // only one, so tests can rely on the next route being free.
        for (int r = 0; r < vorn::routeCount; ++r)
            processor.setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
        route = processor.connectRoute ((int) vorn::ModSource::macro1, vorn::param::aBend);
        page.setSize (vorn::page::canvasWidth, vorn::page::canvasHeight);
        section.addSourcesAndAmounts();
        section.addRows();
        section.addButtons();
        section.place (vorn::page::computePageLayout ({}));
        section.tick();
    }

    // Gives the value in the parameter's own units, such as 20 for fx target 20, not the 0..1
    // value a host uses.
    float raw (int parameter) const { return processor.rawParameters[(size_t) parameter]->load(); }
    /** The routes a parameter's menu lists, as it would open now. */
    std::vector<RouteMenuEntry> routesReaching (int parameter) const { return vorn::menu::buildParameterMenu (processor, parameter).routes; }

    // The order of these members matters: the section is constructed with the processor, the page
    // and the listener, so they must exist before it and are destroyed after it.
    VornProcessor processor;
    juce::Component page;
    ModulationRequests requests;
    ModulationSection section { processor, page, requests };
    int route = -1;
};
} // namespace

TEST (ModulationSectionTest, EachWidgetAsksTheListenerWhatMustFollow)
{
    using On = SectionOnAPage;
    // One action on a fresh page and the exact calls it must cause. An empty list is a claim as
    // well: that action must not call the listener at all.
    struct Case
    {
        const char* what;
        std::function<void (On&)> act;
        juce::StringArray asked;
    };
    // Runs the menu callback with the routes that reach bend at that moment, because results 100
    // and 103 act on a listed route. The learn case passes an empty list, as it needs none.
    const auto menuOfBend = [] (On& on, int result) { on.section.parameterMenuCallback (vorn::param::aBend, on.routesReaching (vorn::param::aBend)) (result); };
    // Box items start at 1, since JUCE keeps id 0 for no selection. Item 3 of the page box
    // therefore asks for page 2, and a source is chosen by its number + 1.
    const Case cases[] {
        { "the page box", [] (On& on) { on.section.routePageBox().setSelectedId (3, juce::sendNotificationSync); }, { "page 2" } },
        { "Show wiring on keeps the selection", [] (On& on) { guitest::clickAndSettle (on.section.wiringButton()); }, { "wiring" } },
        { "a source in the filter", [] (On& on) { on.section.sourceFilterBox().setSelectedId ((int) vorn::ModSource::macro1 + 1, juce::sendNotificationSync); },
          { "wiring, drop selection" } },
        { "a mute", [] (On& on) { guitest::clickAndSettle (on.section.muteButton (on.route)); }, { "routes changed" } },
        { "routing undo", [] (On& on) { guitest::clickAndSettle (on.section.undoButton()); }, { "edit starting", "routes changed" } },
        { "a target choice is a route edit of its own", [] (On& on) { on.section.routeTargetBox (on.route).setSelectedId (25, juce::sendNotificationSync); },
          {} },
        { "the amount dialog closes any open route gesture first", [] (On& on) { on.section.openAmountDialog (on.route); },
          { "edit starting" } },
        { "a parameter menu's learn", [] (On& on) { on.section.parameterMenuCallback (vorn::param::aBend, {}) (1); },
          { "status MIDI Learn: move a controller knob or fader." } },
        { "a parameter menu's exact amount opens the dialog", [menuOfBend] (On& on) { menuOfBend (on, 100); }, { "edit starting", "routes changed" } },
        { "a parameter menu's only this source shows its wires", [menuOfBend] (On& on) { menuOfBend (on, 103); },
          { "wiring, drop selection", "routes changed" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SectionOnAPage on;
        on.processor.syncRouteHistory();
        // Syncing first makes this connection a step of its own, and the tick after it lets the
        // undo button follow the history before a case clicks it.
        on.processor.connectRoute ((int) vorn::ModSource::macro2, vorn::param::aFold); // something to undo
        on.section.tick();
        // Drops whatever the setup made the section ask, so that the list holds only what the
        // action itself caused.
        on.requests.asked.clear();
        c.act (on);
        EXPECT_EQ (on.requests.asked, c.asked);
    }
}

TEST (ModulationSectionTest, TheWiringButtonsSayWhatShows)
{
    SectionOnAPage on;
    const int macro1 = (int) vorn::ModSource::macro1;
    EXPECT_FALSE (on.section.wiringShown());
    EXPECT_EQ (on.section.wiringButton().getButtonText(), "Show wiring");

    struct Step { std::function<void()> act; bool shown; int source; const char* text; };
    auto& s = on.section;
    // These steps run in order on one page, each starting where the last one ended. Hiding the
    // wires keeps macro 1 as the source, choosing filter item 1 shows them again for source 0, and
    // the out-of-range source 99 is held to the last one.
    const Step steps[] {
        { [&] { s.showSourceWires (macro1); }, true, macro1, "Hide wiring" },
        { [&] { guitest::clickAndSettle (s.wiringButton()); }, false, macro1, "Show wiring" },
        { [&] { s.sourceFilterBox().setSelectedId (1, juce::sendNotificationSync); }, true, 0, "Hide wiring" },
        { [&] { s.showSourceWires (99); }, true, vorn::modSourceCount - 1, "Hide wiring" },
    };
    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (s.wiringShown(), step.shown);
        EXPECT_EQ (s.wiringSource(), step.source);
        EXPECT_EQ (s.wiringButton().getButtonText(), step.text);
    }
}

TEST (ModulationSectionTest, ATargetChoiceIsOneRouteEditTheRowsFollow)
{
    SectionOnAPage on;
    const auto p = vorn::routeParameters (on.route);
    // The synchronous notification runs the box's handler inside setSelectedId, so the written
    // values can be read on the very next line.
    auto choose = [&on] (int item) { on.section.routeTargetBox (on.route).setSelectedId (item, juce::sendNotificationSync); };

    // Recording starts after the fixture has connected its route, so the counts below belong to
    // the target choice alone.
    HostRecorder host (on.processor);
    const auto steps = on.processor.routeUndo.size();
    choose (25); // C / position
    // The main target still holds bend, but extra target 1 now decides where the route goes. The
    // box numbers such targets from 24, so 24 + 1 gives item 25.
    EXPECT_FLOAT_EQ (on.raw (p.mainTarget), 1.0f);
    EXPECT_FLOAT_EQ (on.raw (p.extraTarget), 1.0f);
    EXPECT_FLOAT_EQ (on.raw (p.interactionTarget), 0.0f);
    EXPECT_FLOAT_EQ (on.raw (p.fxTarget), 0.0f);
    EXPECT_EQ (on.processor.routeUndo.size(), steps + 1);
    // Three writes, each its own gesture, and no write of the main target, which stays.
    EXPECT_EQ (host.begins[p.extraTarget], 1);
    EXPECT_EQ (host.begins[p.fxTarget], 1);
    EXPECT_EQ (host.begins[p.interactionTarget], 1);
    EXPECT_EQ (host.begins.count (p.mainTarget), 0u);
    EXPECT_TRUE (host.gesturesBalanced());

    // Overriding targets set from elsewhere show the fx item; "A / bend" again clears all three.
    setPlain (on.processor, p.interactionTarget, 3.0f);
    setPlain (on.processor, p.fxTarget, 4.0f);
    on.section.refreshRows();
    // With extra, interaction and fx targets all set, the fx target decides what the box shows: fx
    // target 4 is item 60 + 4.
    EXPECT_EQ (on.section.routeTargetBox (on.route).getSelectedId(), 64);
    // Brings the history up to the values just set from outside, so that the undo below has fx 4,
    // interaction 3 and extra 1 to return to.
    on.processor.syncRouteHistory();
    choose (2);
    EXPECT_FLOAT_EQ (on.raw (p.extraTarget), 0.0f);
    EXPECT_FLOAT_EQ (on.raw (p.interactionTarget), 0.0f);
    EXPECT_FLOAT_EQ (on.raw (p.fxTarget), 0.0f);

    // One undo brings the whole old target back, and the row follows on the tick.
    ASSERT_TRUE (on.processor.undoRouteEdit());
    EXPECT_FLOAT_EQ (on.raw (p.fxTarget), 4.0f);
    EXPECT_FLOAT_EQ (on.raw (p.interactionTarget), 3.0f);
    EXPECT_FLOAT_EQ (on.raw (p.extraTarget), 1.0f);
    on.section.tick();
    EXPECT_EQ (on.section.routeTargetBox (on.route).getSelectedId(), 64);
    EXPECT_TRUE (on.section.redoButton().isEnabled());
}

TEST (ModulationSectionTest, RefreshingTheRowsWritesNothing)
{
    SectionOnAPage on;
    const int toC = on.processor.connectRoute ((int) vorn::ModSource::modEnvelope, vorn::param::cScan);
    const int toFx = on.processor.connectRoute ((int) vorn::ModSource::velocity, vorn::param::filter1Cutoff);
    // Lets the rows show both new routes first, so the later ticks really have to move the boxes
    // to other items.
    on.section.tick();

    // Routes changed by the host under the rows: the rows select other items without writing.
    setPlain (on.processor, vorn::routeParameters (toFx).fxTarget, 20.0f);
    setPlain (on.processor, vorn::routeParameters (toC).extraTarget, 9.0f); // D / position
    // Created after the test's own writes, so anything it counts was written by the section. A
    // refresh that selected items with a notification would look like a user's choice and be
    // counted here.
    HostRecorder host (on.processor);
    const auto valuesBefore = vorn::routerow::readAllRouteValues (on.processor);
    // Several ticks rather than one, so that a refresh which only writes on a later pass is caught
    // too.
    for (int i = 0; i < 3; ++i)
        on.section.tick();
    EXPECT_EQ (host.totalChanges, 0);
    EXPECT_EQ (host.totalBegins, 0);
    EXPECT_EQ (vorn::routerow::readAllRouteValues (on.processor), valuesBefore);
    // The items follow from the values set above: fx target 20 is 60 + 20, and extra target 9 is
    // 24 + 9.
    EXPECT_EQ (on.section.routeTargetBox (toFx).getSelectedId(), 80);
    EXPECT_EQ (on.section.routeTargetBox (toC).getSelectedId(), 33);

    // A route to a removed oscillator keeps its values and says so until the oscillator is back.
    const juce::String removed = "Target oscillator is removed. Route retained; re-add the oscillator to resume.";
    const juce::String normal = "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.";
    // Oscillator D is off on this page, so only the route aimed at it carries the warning; the
    // filter route keeps the ordinary text.
    EXPECT_EQ (on.section.routeTargetBox (toC).getTooltip(), removed);
    EXPECT_EQ (on.section.routeTargetBox (toFx).getTooltip(), normal);
    setPlain (on.processor, vorn::param::dEnabled, 1.0f);
    // Forgets the change made by enabling D just above, which would otherwise be counted as a
    // write by the section.
    host.reset();
    on.section.tick();
    EXPECT_EQ (host.totalChanges, 0);
    EXPECT_EQ (on.section.routeTargetBox (toC).getTooltip(), normal);
}

TEST (ModulationSectionTest, MuteIsForConnectedRowsAndKeepsTheAmount)
{
    SectionOnAPage on;
    const auto p = vorn::routeParameters (on.route);
    EXPECT_TRUE (on.section.muteButton (on.route).isEnabled());
    // The next route is Off, so there is nothing to mute.
    EXPECT_FALSE (on.section.muteButton (on.route + 1).isEnabled());

    const auto steps = on.processor.routeUndo.size();
    guitest::clickAndSettle (on.section.muteButton (on.route));
    EXPECT_FLOAT_EQ (on.raw (p.mute), 1.0f);
    // 0.15 is the amount the connection was made with. Muting is a flag beside it, so the amount
    // is still there when the mute is lifted.
    EXPECT_FLOAT_EQ (on.raw (p.depth), 0.15f);
    EXPECT_TRUE (on.section.muteButton (on.route).getToggleState());
    EXPECT_EQ (on.processor.routeUndo.size(), steps + 1);
}

TEST (ModulationSectionTest, UndoAndRedoFollowTheHistoryAndALoadClearsIt)
{
    SectionOnAPage on; // its one step: the connection of its route
    // Reads the source from the processor rather than from a widget, so the test sees that the
    // route itself changed and not just its row.
    auto source = [&on] { return vorn::routerow::sourceOf (vorn::routerow::readRouteValues (on.processor, on.route)); };
    EXPECT_TRUE (on.section.undoButton().isEnabled());
    EXPECT_FALSE (on.section.redoButton().isEnabled());

    guitest::clickAndSettle (on.section.undoButton());
    // Undoing the single step takes the connection away again, which leaves the source at Off and
    // nothing further to undo.
    EXPECT_EQ (source(), 0);
    EXPECT_FALSE (on.section.undoButton().isEnabled());
    EXPECT_TRUE (on.section.redoButton().isEnabled());

    guitest::clickAndSettle (on.section.redoButton());
    EXPECT_EQ (source(), (int) vorn::ModSource::macro1);
    EXPECT_TRUE (on.section.undoButton().isEnabled());
    EXPECT_FALSE (on.section.redoButton().isEnabled());

    // The redo above left a step to undo, so a disabled undo button afterwards shows that the load
    // emptied the history. The tick is what lets the buttons notice.
    on.processor.loadFactoryPreset (40);
    on.section.tick();
    EXPECT_FALSE (on.section.undoButton().isEnabled());
    EXPECT_FALSE (on.section.redoButton().isEnabled());
}

TEST (ModulationSectionTest, ASourceBoxFollowsTheHostWithoutARouteEditAndAChoiceInItIsOne)
{
    SectionOnAPage on;
    // Two routes the fixture left Off: one is changed from the host's side, the other by a choice
    // in its box, so neither result can hide the other.
    const int fromHost = vorn::routeParameters (2).source, chosen = vorn::routeParameters (3).source;
    const auto steps = on.processor.routeUndo.size();

    setPlain (on.processor, fromHost, (float) vorn::ModSource::lfo3);
    // No tick comes in between: the source box follows the parameter directly, unlike the target
    // box, which waits for a refresh of the rows.
    EXPECT_EQ (on.section.widgets().box (fromHost)->getSelectedId(), (int) vorn::ModSource::lfo3 + 1);
    EXPECT_FALSE (on.processor.routeEditOpen);
    EXPECT_LE (on.processor.routeUndo.size(), steps); // no step of its own (the history may be cleared)

    on.processor.syncRouteHistory();
    // The notification makes this count as the user's choice, which has to reach the parameter and
    // leave something to undo.
    on.section.widgets().box (chosen)->setSelectedId ((int) vorn::ModSource::modEnvelope + 1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (on.raw (chosen), (float) vorn::ModSource::modEnvelope);
    EXPECT_TRUE (on.processor.canUndoRouteEdit());
}

TEST (ModulationSectionTest, AnAmountKnobDragIsOneRouteEdit)
{
    SectionOnAPage on;
    const int depth = vorn::routeParameters (on.route).depth;
    auto& dial = on.section.widgets().knob (depth)->dial();
    ASSERT_TRUE (dial.isVisible());
    const auto steps = on.processor.routeUndo.size();
    const juce::Point<float> start ((float) dial.getWidth() * 0.3f, (float) dial.getHeight() * 0.5f);
    // Press, five moves of 10 pixels and release form a single gesture. The edit has to stay open
    // through all the moves; closing it on each would leave five undo steps instead of one.
    dial.mouseDown (guitest::mouseEvent (dial, start, guitest::leftButton(), start));
    for (int k = 1; k <= 5; ++k)
        dial.mouseDrag (guitest::mouseEvent (dial, start.translated (10.0f * (float) k, 0.0f), guitest::leftButton(), start, 1, true));
    EXPECT_TRUE (on.processor.routeEditOpen);
    dial.mouseUp (guitest::mouseEvent (dial, start.translated (50.0f, 0.0f), juce::ModifierKeys(), start, 1, true));
    EXPECT_FALSE (on.processor.routeEditOpen);
    // Makes sure the drag really moved the amount, since the count of undo steps below would say
    // little about a drag without effect.
    EXPECT_NE (on.raw (depth), 0.15f);
    EXPECT_EQ (on.processor.routeUndo.size(), steps + 1);
}

TEST (ModulationSectionTest, TheAmountDialogAppliesRefusesAndNoticesAChangedRoute)
{
    SectionOnAPage on;
    on.section.openAmountDialog (on.route + 1); // an Off route: nothing
    EXPECT_EQ (on.section.amountDialog(), nullptr);

    const int r = on.processor.connectRoute ((int) vorn::ModSource::macro1, vorn::param::filter1Cutoff);
    const int depth = vorn::routeParameters (r).depth;
    on.section.openAmountDialog (r);
    ASSERT_NE (on.section.amountDialog(), nullptr);
    // This reference is used to the end of the test, also after the dialog has closed and opened
    // again. Closing must therefore hide the panel, and opening must reuse the same one, or the
    // reference would dangle.
    auto& panel = *on.section.amountDialog();
    EXPECT_EQ (guitest::widgetById<juce::Label> (panel, "routeAmountTitle").getText(), "Route 2 / Filter 1 cutoff Hz / amount (%)");
    EXPECT_EQ (panel.getParentComponent(), &on.page);
    EXPECT_EQ (guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").getComponentID(), "routeAmountValue");

    // Text that is no number must be refused with a message, and the dialog stays open so that it
    // can be corrected.
    guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").setText ("abc");
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (panel, "routeAmountApply"));
    EXPECT_EQ (guitest::widgetById<juce::Label> (panel, "routeAmountError").getText(), "Enter a number from -100 to 100%.");
    EXPECT_TRUE (panel.isVisible());

    const auto steps = on.processor.routeUndo.size();
    // Blanks and a percent sign are accepted around the number. The field is in percent and the
    // parameter in fractions, so -40 becomes -0.4, and Return applies it just as the button does.
    guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").setText (" -40 %");
    guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").onReturnKey();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FLOAT_EQ (on.raw (depth), -0.4f);
    EXPECT_EQ (on.processor.routeUndo.size(), steps + 1);

    // Opened, then the route gets another source: Apply is refused and the dialog stays.
    on.section.openAmountDialog (r);
    // Opening again fills the field from the stored amount, -0.4 shown as -40.000, and clears the
    // message left by the earlier refusal.
    EXPECT_EQ (guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").getText(), "-40.000");
    EXPECT_EQ (guitest::widgetById<juce::Label> (panel, "routeAmountError").getText(), "");
    // The route keeps its number but no longer connects what the dialog was opened for. Applying
    // 20 now would change a different connection, so the amount has to stay at -0.4.
    setPlain (on.processor, vorn::routeParameters (r).source, (float) vorn::ModSource::macro2);
    guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").setText ("20");
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (panel, "routeAmountApply"));
    EXPECT_EQ (guitest::widgetById<juce::Label> (panel, "routeAmountError").getText(), "Connection changed. Close and select it again.");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FLOAT_EQ (on.raw (depth), -0.4f);

    // Escape closes the dialog even while its message is showing, with no need for a successful
    // Apply first.
    guitest::widgetById<juce::TextEditor> (panel, "routeAmountValue").onEscapeKey();
    EXPECT_FALSE (panel.isVisible());
}
