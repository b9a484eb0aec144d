#include "tests/editor/EditorTestSupport.h"
#include "tests/workshops/ModulationWorkshopTestSupport.h"

#include "editor/SettingsOverlay.h"
#include "updates/UpdatePanel.h"
#include "library/UserSavePanel.h"
#include "workshops/DrawingOverlay.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/MorphPanel.h"

#include <functional>

namespace
{
using vorn::page::Overlay;

class OverlayHostTest : public edittest::EditorTest
{
protected:

    const juce::ModifierKeys command { juce::ModifierKeys::commandModifier };
};

// Keys reach an overlay the way the window delivers them: to the focused overlay, then up the parents.
TEST_F (OverlayHostTest, EscapeClosesTheOverlayAndTheUndoKeysAreUsedOnlyWhereThereIsAHistory)
{
    auto& e = openOnDesktop();
    auto& host = e.overlays();
    struct Row { const char* name; Overlay overlay; std::function<juce::Component*()> open; bool undoKeys; };
    const Row rows[] = {
        { "wave workshop", Overlay::waveWorkshop, [&] { host.openWaveWorkshop (e.page().oscillators().upperView()); return (juce::Component*) host.waveWorkshop(); }, true },
        { "modulation workshop", Overlay::modulationWorkshop, [&] { host.openModulationWorkshop (0); return (juce::Component*) host.modulationWorkshop(); }, true },
        { "morph builder", Overlay::morphBuilder, [&] { host.openMorphPanel (e.page().oscillators().lowerView()); return (juce::Component*) host.morphPanel(); }, true },
        { "settings page", Overlay::settingsPage, [&] { host.toggleSettings(); return (juce::Component*) host.settingsPage(); }, false },
        { "save panel", Overlay::savePanel, [&] { e.page().presets().showUserSavePanel(); return (juce::Component*) host.savePanel(); }, false },
        { "filter/effects page", Overlay::filterFxPage, [&] { host.showPage (Overlay::filterFxPage); return (juce::Component*) e.page().filterFxPanel(); }, false },
        { "unison page", Overlay::unisonPage, [&] { host.showPage (Overlay::unisonPage); return (juce::Component*) e.page().reesePanel(); }, false },
    };
    for (const auto& row : rows)
    {
        auto* overlay = row.open();
        ASSERT_NE (overlay, nullptr) << row.name;
        EXPECT_TRUE (host.isOpen (row.overlay)) << row.name;
        EXPECT_FALSE (guitest::pressKey (*overlay, juce::KeyPress ('a'))) << row.name;
        EXPECT_EQ (guitest::pressKey (*overlay, juce::KeyPress ('z', command, 0)), row.undoKeys) << row.name;
        EXPECT_EQ (guitest::pressKey (*overlay, juce::KeyPress ('y', command, 0)), row.undoKeys) << row.name;
        EXPECT_TRUE (host.isOpen (row.overlay)) << row.name;
        EXPECT_TRUE (guitest::pressKey (*overlay, juce::KeyPress (juce::KeyPress::escapeKey))) << row.name;
        guitest::pumpMessages();
        EXPECT_FALSE (host.isOpen (row.overlay)) << row.name;
    }
    EXPECT_TRUE (e.page().oscillators().upperView().isVisible()) << "the page view shows again after the wave workshop";
}

TEST_F (OverlayHostTest, TheUndoKeysStepTheWorkshopsHistoryAndEscapeCommitsItsEdit)
{
    auto& e = openOnDesktop();
    e.overlays().openModulationWorkshop (0);
    auto& w = *e.overlays().modulationWorkshop();
    modworktest::clickWithMouse (e, *guitest::findById<juce::Button> (w, "modulationTool0"));
    ASSERT_EQ (w.undoSteps(), 1u);
    EXPECT_TRUE (guitest::pressKey (w, juce::KeyPress ('z', command, 0)));
    EXPECT_EQ (w.redoSteps(), 1u);
    EXPECT_TRUE (guitest::pressKey (w, juce::KeyPress ('Z', command.withFlags (juce::ModifierKeys::shiftModifier), 0)));
    EXPECT_EQ (w.undoSteps(), 1u);

    // An edit in progress (a drawing stroke not let go) is one step when Escape closes the workshop.
    auto& graph = *w.findChildWithID ("modulationGraph");
    modworktest::PeerMouse mouse (e, graph);
    const auto plot = w.getPlotArea();
    const juce::Point<float> end (plot.getCentreX(), plot.getBottom() - 5.0f);
    const auto endInEditor = e.getLocalPoint (&graph, end);
    mouse.press ({ plot.getX() + 5.0f, plot.getY() + 5.0f });
    mouse.drag (end);
    ASSERT_TRUE (w.isEditOpen());
    EXPECT_TRUE (guitest::pressKey (w, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (w.undoSteps(), 2u) << "committed before the workshop goes";
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().modulationWorkshop(), nullptr);
    modworktest::PeerMouse (e, e).release (endInEditor); // the button goes up after the workshop went
}
// The focus leaves the overlay in front without the user moving it: a focused button is disabled
// (Check for Updates while it checks), or the window takes the focus when it is active again after a
// menu or a dialog and hands it to the page. The overlay takes it back, so Escape still reaches it.
TEST_F (OverlayHostTest, TheOverlayInFrontTakesBackAFocusLostUnderIt)
{
    auto& e = openOnDesktop();
    auto& host = e.overlays();
    struct Row
    {
        const char* name;
        std::function<void (SettingsOverlay&)> loseFocus;
    };
    const Row rows[] = {
        { "focused button disabled", [] (SettingsOverlay& page)
          {
              // Check for Updates, disabled while it checks, in the update panel (which takes no focus).
              auto& button = page.updatePanel().checkButton();
              button.setEnabled (true);
              button.grabKeyboardFocus();
              ASSERT_TRUE (button.hasKeyboardFocus (false));
              button.setEnabled (false);
          } },
        { "focus given away", [] (SettingsOverlay&) { juce::Component::unfocusAllComponents(); } },
        { "focus given to the window", [&] (SettingsOverlay&) { e.grabKeyboardFocus(); } },
        { "focus given to the page beneath", [&] (SettingsOverlay&)
          { guitest::findById<juce::Component> (e.page().browser(), "presetSearch")->grabKeyboardFocus(); } },
    };
    for (const auto& row : rows)
    {
        host.toggleSettings();
        auto& page = *host.settingsPage();
        ASSERT_TRUE (host.isOpen (Overlay::settingsPage)) << row.name;
        row.loseFocus (page);
        guitest::pumpMessages();
        EXPECT_TRUE (page.hasKeyboardFocus (true)) << row.name;

        // Escape as the window delivers it, to whatever has the focus now.
        auto* peer = e.getPeer();
        ASSERT_NE (peer, nullptr);
        EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey))) << row.name;
        guitest::pumpMessages();
        EXPECT_FALSE (host.isOpen (Overlay::settingsPage)) << row.name;
    }
}

// A focus that leaves for a control beside the filter and effects page, which leaves the rest of the
// page in reach, stays where the user put it.
TEST_F (OverlayHostTest, AFocusBesideAPartialPageStaysThere)
{
    auto& e = openOnDesktop();
    e.overlays().showPage (Overlay::filterFxPage);
    auto& search = *guitest::findById<juce::Component> (e.page().browser(), "presetSearch");
    search.grabKeyboardFocus();
    guitest::pumpMessages();
    EXPECT_TRUE (search.hasKeyboardFocus (true));
}
} // namespace
