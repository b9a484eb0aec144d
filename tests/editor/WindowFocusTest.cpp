// The keyboard focus after a menu that had it closes, on a display without a window manager: X leaves
// the focus on the screen's root, so the window takes it back and the control that had it types again
// (the first click into the search box typed nothing, and Escape no longer closed an overlay).
#include "tests/editor/EditorTestSupport.h"

#include "editor/SettingsOverlay.h"

#include <functional>

namespace
{

class WindowFocusTest : public edittest::EditorTest
{
protected:
    /** The editor in an active window of its own, ticking on the display's frames. */
    VornEditor& openActive()
    {
        auto& e = openEditor();
        e.setOpaque (true);
        e.setVisible (true);
        e.addToDesktop (0);
        e.toFront (true);
        runFor (300);
        return e;
    }

    static void runFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        guitest::pumpUntil ([end] { return juce::Time::getMillisecondCounter() >= end; }, milliseconds + 100);
    }

    /** Opens a menu over `target` and gives its window the keyboard focus, as a click into it does;
        then closes it and waits (up to 3 s, for a loaded machine) until the focus is back in `target`. */
    static void menuTakesTheFocusAndCloses (VornEditor& e, juce::Component& target)
    {
        juce::PopupMenu menu;
        menu.addItem (1, "One");
        menu.addItem (2, "Two");
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target));
        juce::Component* menuWindow = nullptr;
        guitest::pumpUntil ([&e, &menuWindow]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &e && c->isShowing())
                    menuWindow = c;
            return menuWindow != nullptr;
        }, 3000);
        ASSERT_NE (menuWindow, nullptr);
        menuWindow->getPeer()->grabFocus();
        guitest::pumpUntil ([&e] { return ! e.getPeer()->isFocused(); }, 3000);
        ASSERT_FALSE (e.getPeer()->isFocused()) << "the menu's window had the focus";
        juce::PopupMenu::dismissAllActiveMenus();
        guitest::pumpUntil ([&e, &target] { return e.getPeer()->isFocused() && target.hasKeyboardFocus (true); }, 3000);
    }
};

TEST_F (WindowFocusTest, AClosedMenuGivesTheKeyboardFocusBackToTheWindowAndItsControl)
{
    auto& e = openActive();
    if (! e.getPeer()->isFocused())
        GTEST_SKIP() << "the display gives this window no keyboard focus";

    // The search box types again.
    auto& search = *guitest::findById<juce::TextEditor> (e, "presetSearch");
    search.grabKeyboardFocus();
    menuTakesTheFocusAndCloses (e, search);
    EXPECT_TRUE (e.getPeer()->isFocused());
    EXPECT_TRUE (search.hasKeyboardFocus (false));
    e.getPeer()->handleKeyPress (juce::KeyPress ('p', 0, 'p'));
    EXPECT_EQ (search.getText(), "p");

    // An overlay's box keeps the focus, so Escape closes the overlay.
    auto& host = e.overlays();
    host.toggleSettings();
    auto& theme = host.settingsPage()->themeBox();
    theme.grabKeyboardFocus();
    menuTakesTheFocusAndCloses (e, theme);
    EXPECT_TRUE (host.settingsPage()->hasKeyboardFocus (true));
    e.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    guitest::pumpUntil ([&host] { return ! host.isOpen (vorn::page::Overlay::settingsPage); }, 3000);
    EXPECT_FALSE (host.isOpen (vorn::page::Overlay::settingsPage));
}

} // namespace
