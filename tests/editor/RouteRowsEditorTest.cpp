// The route rows on the real page: target choices as route edits, the refresh that never writes, mute
// and undo buttons, the routes of a knob's menu and the exact amount dialog.
#include "tests/editor/CableTestSupport.h"

#include "editor/RouteMenuItems.h"

namespace
{
using cabletest::HostRecorder;

class RouteRowsTest : public cabletest::WindowedEditorTest
{
protected:
    // The synchronous notification runs the box's change handler before this returns, so a test
    // can read the parameters straight away without pumping messages.
    void choose (int row, int itemId) { editor->modulation.routeTargetBox (row).setSelectedId (itemId, juce::sendNotificationSync); }
};

TEST_F (RouteRowsTest, TargetChoicesAreOneRouteEditEach)
{
    auto& e = openAtScale (100);
    const int r = processor->connectRoute (1, vorn::param::aBend);
    // The rest of the test addresses the route as row 0, so it stops here if the route landed
    // elsewhere.
    ASSERT_EQ (r, 0);
    const auto p = vorn::routeParameters (r);
    e.modulation.refreshRows();
    ASSERT_EQ (e.modulation.routeTargetBox (0).getSelectedId(), 2);

    // Recording starts after the connection, so the gesture counts below belong to the choice
    // alone.
    HostRecorder host (*processor);
    const auto steps = processor->routeUndo.size();
    choose (0, 25); // C / position
    // The main target still holds the value from the A / bend connection; item 25 is carried by
    // the extra target, here 1.
    EXPECT_FLOAT_EQ (raw (p.mainTarget), 1.0f);
    EXPECT_FLOAT_EQ (raw (p.extraTarget), 1.0f);
    EXPECT_FLOAT_EQ (raw (p.interactionTarget), 0.0f);
    EXPECT_FLOAT_EQ (raw (p.fxTarget), 0.0f);
    EXPECT_EQ (processor->routeUndo.size(), steps + 1);
    // Three writes, each its own gesture, and no write of dst.
    EXPECT_EQ (host.begins[p.extraTarget], 1);
    EXPECT_EQ (host.begins[p.fxTarget], 1);
    EXPECT_EQ (host.begins[p.interactionTarget], 1);
    // The main target has no entry at all, which shows that it was left alone and not rewritten
    // with the same value.
    EXPECT_EQ (host.begins.count (p.mainTarget), 0u);
    EXPECT_TRUE (host.gesturesBalanced());

    // Overriding targets set from elsewhere; "A / bend" again clears all three.
    setPlain (p.interactionTarget, 3.0f);
    setPlain (p.fxTarget, 4.0f);
    e.modulation.refreshRows();
    // Fx items sit at 60 plus the fx value, so 4 gives 64, and fx wins although the interaction
    // and extra targets are also set.
    EXPECT_EQ (e.modulation.routeTargetBox (0).getSelectedId(), 64); // fx + ext shows the fx item
    // Bring the history up to date with the two direct writes before counting. The next choice
    // then adds exactly one step, and undoing it leads back to fx 4 and interaction 3.
    processor->syncRouteHistory();
    const auto before = processor->routeUndo.size();
    choose (0, 2);
    EXPECT_FLOAT_EQ (raw (p.mainTarget), 1.0f);
    EXPECT_FLOAT_EQ (raw (p.extraTarget), 0.0f);
    EXPECT_FLOAT_EQ (raw (p.interactionTarget), 0.0f);
    EXPECT_FLOAT_EQ (raw (p.fxTarget), 0.0f);
    EXPECT_EQ (processor->routeUndo.size(), before + 1);

    // One undo restores the whole previous target.
    ASSERT_TRUE (processor->undoRouteEdit());
    // All three overriding targets return together, because the choice that cleared them was a
    // single step.
    EXPECT_FLOAT_EQ (raw (p.fxTarget), 4.0f);
    EXPECT_FLOAT_EQ (raw (p.interactionTarget), 3.0f);
    EXPECT_FLOAT_EQ (raw (p.extraTarget), 1.0f);
}

TEST_F (RouteRowsTest, RefreshSetsWidgetsWithoutWritingAnything)
{
    auto& e = openAtScale (100);
    const int toC = processor->connectRoute (2, vorn::param::cScan);
    const int toFx = processor->connectRoute (3, vorn::param::filter1Cutoff);
    e.modulation.refreshRows();
    e.modulation.refreshButtons();

    HostRecorder host (*processor);
    // Routes changed by the host under the rows: the refresh must select other items without writing.
    auto* fxParameter = processor->parameterObjects[(size_t) vorn::routeParameters (toFx).fxTarget];
    // Hosts send normalised values, so the plain value 20 is converted first.
    fxParameter->setValueNotifyingHost (fxParameter->convertTo0to1 (20.0f));
    auto* ext = processor->parameterObjects[(size_t) vorn::routeParameters (toC).extraTarget];
    ext->setValueNotifyingHost (ext->convertTo0to1 (9.0f)); // D / position
    // Forget the two host writes above; from here on a recorded change or gesture could come only
    // from the refreshes.
    host.reset();

    const auto valuesBefore = vorn::routerow::readAllRouteValues (*processor);
    // Repeated because the first pass has new selections to make, while the later ones find the
    // boxes already up to date; neither case may write.
    for (int i = 0; i < 3; ++i)
    {
        e.modulation.refreshRows();
        e.modulation.refreshButtons();
    }
    EXPECT_EQ (host.totalChanges, 0);
    EXPECT_EQ (host.totalBegins, 0);
    EXPECT_EQ (vorn::routerow::readAllRouteValues (*processor), valuesBefore);
    // The fx value 20 gives item 60 + 20 = 80.
    EXPECT_EQ (e.modulation.routeTargetBox (toFx).getSelectedId(), 80);
    // The extra target 9 gives item 24 + 9 = 33, on the same scale as item 25 for value 1.
    EXPECT_EQ (e.modulation.routeTargetBox (toC).getSelectedId(), 33);

    // A route to a removed oscillator keeps its values and says so; the extra-source items too.
    EXPECT_EQ (e.modulation.routeTargetBox (toC).getTooltip(), "Target oscillator is removed. Route retained; re-add the oscillator to resume.");
    EXPECT_EQ (e.modulation.routeTargetBox (toFx).getTooltip(), "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.");
    // getItemText takes a position in the list, not an item id.
    EXPECT_EQ (e.findParameterBox (vorn::param::aModSource)->getItemText (2), "D > A (removed)");
    EXPECT_EQ (e.findParameterBox (vorn::param::bModSource)->getItemText (4), "F > B (removed)");
    setPlain (vorn::param::dEnabled, 1.0f);
    // Drops the record of enabling D, so the zero below speaks for the tick alone.
    host.reset();
    tick(); // the rows and the extra-source items
    EXPECT_EQ (host.totalChanges, 0);
    EXPECT_EQ (e.modulation.routeTargetBox (toC).getTooltip(), "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.");
    EXPECT_EQ (e.findParameterBox (vorn::param::aModSource)->getItemText (2), "D > A");
    // Only D was enabled, so the C item keeps its mark.
    EXPECT_EQ (e.findParameterBox (vorn::param::aModSource)->getItemText (1), "C > A (removed)");
}

TEST_F (RouteRowsTest, MuteIsForConnectedRowsAndKeepsTheAmount)
{
    auto& e = openAtScale (100);
    e.modulation.refreshButtons();
    // Row 0 has no route yet, so there is nothing to mute.
    EXPECT_FALSE (e.modulation.muteButton (0).isEnabled());

    const int r = processor->connectRoute (9, vorn::param::aLevel);
    e.modulation.refreshButtons();
    EXPECT_TRUE (e.modulation.muteButton (r).isEnabled());
    EXPECT_FALSE (e.modulation.muteButton (r + 1).isEnabled());

    const auto steps = processor->routeUndo.size();
    e.modulation.muteButton (r).triggerClick();
    // triggerClick posts the click as a message, so the handler has not run until the queue is
    // pumped.
    guitest::pumpMessages();
    EXPECT_FLOAT_EQ (raw (vorn::routeParameters (r).mute), 1.0f);
    // Muting is a separate parameter: the depth stays at 0.15, so unmuting needs no stored copy of
    // the amount.
    EXPECT_FLOAT_EQ (raw (vorn::routeParameters (r).depth), 0.15f);
    EXPECT_TRUE (e.modulation.muteButton (r).getToggleState());
    EXPECT_EQ (processor->routeUndo.size(), steps + 1);
}

TEST_F (RouteRowsTest, UndoAndRedoFollowTheHistoryAndALoadClearsIt)
{
    auto& e = openAtScale (100);
    tick();
    EXPECT_FALSE (e.modulation.undoButton().isEnabled());
    EXPECT_FALSE (e.modulation.redoButton().isEnabled());

    processor->connectRoute (1, vorn::param::aScan);
    // The history has changed, but the buttons pick up their enabled state on the tick.
    tick();
    EXPECT_TRUE (e.modulation.undoButton().isEnabled());
    e.modulation.undoButton().triggerClick();
    guitest::pumpMessages();
    // Source 0 is an unconnected route, so undoing the connection empties row 0.
    EXPECT_EQ (vorn::routerow::sourceOf (route (0)), 0);
    EXPECT_TRUE (e.modulation.redoButton().isEnabled());
    // The connection was the one step in the history, so after undoing it there is nothing further
    // back.
    EXPECT_FALSE (e.modulation.undoButton().isEnabled());

    e.modulation.redoButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (vorn::routerow::sourceOf (route (0)), 1);
    EXPECT_TRUE (e.modulation.undoButton().isEnabled());

    // The redo left one undo step behind, which gives the load something to clear.
    processor->loadFactoryPreset (40);
    tick();
    EXPECT_FALSE (e.modulation.undoButton().isEnabled());
    EXPECT_FALSE (e.modulation.redoButton().isEnabled());
}

TEST_F (RouteRowsTest, KnobMenuListsTheRoutesReachingIt)
{
    auto& e = openAtScale (100);
    const int first = processor->connectRoute (1, vorn::param::aFold);
    const int second = processor->connectRoute (9, vorn::param::aFold);
    // Goes to another parameter, so it must not show up among the two entries for aFold.
    processor->connectRoute (2, vorn::param::aBend);

    juce::PopupMenu menu;
    const auto entries = vorn::menu::addRouteMenuItems (menu, *processor, vorn::param::aFold);
    ASSERT_EQ (entries.size(), 2u);
    int subMenus = 0, separators = 0;
    // The iterator stays on the top level by default, so separators and items inside the sub-menus
    // are not counted.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        subMenus += it.getItem().subMenu != nullptr ? 1 : 0;
        separators += it.getItem().isSeparator ? 1 : 0;
    }
    EXPECT_EQ (subMenus, 2);
    EXPECT_EQ (separators, 1);

    // Mute through the second sub-menu; a remove after the route changed does nothing.
    e.modulation.parameterMenuCallback (vorn::param::aFold, entries) (101 + 4 * second);
    EXPECT_TRUE (vorn::routerow::isMuted (route (second)));
    // The entries were built while this route had source 1, so they now describe a connection that
    // no longer exists.
    setPlain (vorn::routeParameters (first).source, 4.0f);
    // Ids are spaced four apart per route: 101 mutes, 102 removes and 103 opens the wiring view,
    // each plus 4 times the route index. Route index 1 thus uses 105, 106 and 107.
    e.modulation.parameterMenuCallback (vorn::param::aFold, entries) (102 + 4 * first);
    // Still the new source; 0 here would mean the stale entry had removed the route.
    EXPECT_EQ (vorn::routerow::sourceOf (route (first)), 4);
    e.modulation.parameterMenuCallback (vorn::param::aFold, entries) (103 + 4 * second);
    // The filter's item id is the source plus one, so source 9 selects item 10.
    EXPECT_EQ (e.modulation.sourceFilterBox().getSelectedId(), 10);
    EXPECT_TRUE (e.modulation.wiringButton().getToggleState());
}

TEST_F (RouteRowsTest, AmountDialogAppliesRefusesAndNoticesAChangedRoute)
{
    auto& e = openAtScale (100);
    e.modulation.openAmountDialog (0); // an Off route: nothing
    EXPECT_EQ (e.modulation.amountDialog(), nullptr);

    const int r = processor->connectRoute (11, vorn::param::filter1Cutoff);
    e.modulation.openAmountDialog (r);
    ASSERT_NE (e.modulation.amountDialog(), nullptr);
    // This reference is used again after the dialog closes and reopens, so the same panel object
    // has to be hidden and reused, not destroyed.
    auto& panel = *e.modulation.amountDialog();
    // The title counts routes from one, while the route index starts at zero.
    EXPECT_EQ (panel.titleLabel.getText(), "Route 1 / Filter 1 cutoff Hz / amount (%)");
    EXPECT_EQ (panel.getParentComponent(), &e.canvas);
    EXPECT_EQ (panel.valueEditor.getComponentID(), "routeAmountValue");

    panel.valueEditor.setText ("abc");
    panel.applyButton.triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (panel.errorLabel.getText(), "Enter a number from -100 to 100%.");
    // Refused text leaves the dialog open so that it can be corrected.
    EXPECT_TRUE (panel.isVisible());

    const auto steps = processor->routeUndo.size();
    panel.valueEditor.setText (" -40 %");
    // The handler is called directly and runs at once, so unlike the button clicks it needs no
    // message pump.
    panel.valueEditor.onReturnKey();
    EXPECT_FALSE (panel.isVisible());
    // Typed percent is stored as a fraction: -40 becomes -0.4.
    EXPECT_FLOAT_EQ (raw (vorn::routeParameters (r).depth), -0.4f);
    EXPECT_EQ (processor->routeUndo.size(), steps + 1);

    // Opened, then the route gets another source: Apply is refused and the dialog stays.
    e.modulation.openAmountDialog (r);
    // Opening fills the field from the stored depth, in percent with three decimals: -0.4 reads
    // "-40.000".
    EXPECT_EQ (panel.valueEditor.getText(), "-40.000");
    // The message left by the refused "abc" must not survive into the next opening.
    EXPECT_EQ (panel.errorLabel.getText(), "");
    // The source goes from 11 to 12 while the dialog is open, so it no longer matches the
    // connection the dialog was opened for.
    setPlain (vorn::routeParameters (r).source, 12.0f);
    panel.valueEditor.setText ("20");
    panel.applyButton.triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (panel.errorLabel.getText(), "Connection changed. Close and select it again.");
    EXPECT_TRUE (panel.isVisible());
    // "20" is a valid amount, so the unchanged depth shows that the refusal came from the changed
    // connection.
    EXPECT_FLOAT_EQ (raw (vorn::routeParameters (r).depth), -0.4f);

    panel.valueEditor.onEscapeKey();
    EXPECT_FALSE (panel.isVisible());
}

} // namespace
