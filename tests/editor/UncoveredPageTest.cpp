// What the screen shows where a menu or a dialog over the editor's window closes: the page again,
// drawn by the window within a moment, not the closed window's image. Read back from the X server.
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/ScreenGrab.h"

#include "editor/BrowserSection.h"
#include "editor/HeaderSection.h"

#include <functional>
#include <memory>

namespace
{

template <typename T>
T* firstOfType (juce::Component& root)
{
    if (auto* hit = dynamic_cast<T*> (&root))
        return hit;
    for (auto* child : root.getChildren())
        if (auto* hit = firstOfType<T> (*child))
            return hit;
    return nullptr;
}

juce::Button* findButton (juce::Component& root, const juce::String& text)
{
    if (auto* button = dynamic_cast<juce::Button*> (&root); button != nullptr && button->getButtonText() == text)
        return button;
    for (auto* child : root.getChildren())
        if (auto* hit = findButton (*child, text))
            return hit;
    return nullptr;
}

class UncoveredPageTest : public edittest::EditorTest
{
protected:
    /** The editor in a window of its own, ticking and repainting as on a user's screen. */
    VornEditor& openOnScreen()
    {
        auto& e = openEditor();
        // An opaque window, as the standalone program's: the server keeps no image of its covered parts
        // (it would for a translucent one) and asks it to paint them again when they are uncovered.
        e.setOpaque (true);
        e.setVisible (true);
        e.addToDesktop (0);
        e.setTopLeftPosition (0, 0);
        e.toFront (true); // an active window: JUCE's menus close at once over an inactive one
        runFor (800);
        return e;
    }

    /** Runs the message loop (the window's refresh frames, its paints and expose events) for a while. */
    static void runFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        guitest::pumpUntil ([end] { return juce::Time::getMillisecondCounter() >= end; }, milliseconds + 100);
    }

    /** The window's part of the screen (the virtual screen may be smaller than the window). */
    static juce::Image screenOf (juce::Component& c)
    {
        const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
        return guitest::grabScreen (c.getScreenBounds().getIntersection (screen));
    }

    /** The image with `area` (a component's, on the window) blanked: a part that may rightly change. */
    static juce::Image without (const juce::Image& screen, VornEditor& e, juce::Component& area)
    {
        auto image = screen.createCopy();
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.fillRect (e.getLocalArea (&area, area.getLocalBounds()).expanded (2));
        return image;
    }
};

TEST_F (UncoveredPageTest, AClosedMenuOrDialogLeavesNoImageOnThePage)
{
    const auto refused = folder->getFile().getChildFile ("refused.vorn");
    refused.replaceWithText ("not a patch");
    auto& e = openOnScreen();
    const auto before = screenOf (e);
    if (before.isNull())
        GTEST_SKIP() << "no X display to read back";
    guitest::saveScreenshot (before, "uncovered-page-before");

    auto& tags = *guitest::findById<juce::ComboBox> (e, "presetTag");
    auto& openPatch = *guitest::findById<juce::Button> (e, "openPatch");
    struct Row
    {
        const char* name;
        std::function<void()> open, close;
    };
    const Row rows[] = {
        { "tag list", [&]
          {
              // The tag box's list as it opens, reaching below the window.
              juce::PopupMenu list;
              for (int i = 0; i < tags.getNumItems(); ++i)
                  list.addItem (tags.getItemId (i), tags.getItemText (i));
              list.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&tags));
          },
          [] { juce::PopupMenu::dismissAllActiveMenus(); } },
        { "Open Tindrel patch dialog", [&] { openPatch.triggerClick(); },
          [&]
          {
              // A file the editor refuses, opened with the dialog's Open button: the dialog closes and
              // the status line says so.
              auto* dialog = juce::ModalComponentManager::getInstance()->getModalComponent (0);
              auto* files = dialog != nullptr ? firstOfType<juce::FileBrowserComponent> (*dialog) : nullptr;
              auto* open = dialog != nullptr ? findButton (*dialog, "Open") : nullptr;
              ASSERT_NE (files, nullptr);
              ASSERT_NE (open, nullptr);
              files->setRoot (refused.getParentDirectory());
              files->setFileName (refused.getFileName());
              open->triggerClick();
          } },
    };
    for (const auto& row : rows)
    {
        row.open();
        runFor (3500);
        const auto covered = screenOf (e);
        EXPECT_GT (guitest::countDifferentPixels (before, covered, 8), 2000) << row.name << ": it showed over the page";

        row.close();
        // The status line may tell what happened; the rest of the page is as it was. A loaded machine
        // (or a sanitizer build) repaints later, so the page is looked at again for up to five seconds:
        // the fault this guards against left the image there until the mouse moved.
        auto& status = e.page().footer().statusLine();
        auto after = screenOf (e);
        for (int waited = 0; waited < 5000; waited += 100)
        {
            runFor (100);
            after = screenOf (e);
            if (guitest::countDifferentPixels (without (before, e, status), without (after, e, status), 8) < 20)
                break;
        }
        const auto name = juce::String ("uncovered-page-") + juce::String (row.name).toLowerCase().replaceCharacter (' ', '-');
        guitest::saveScreenshot (covered, name + "-open");
        guitest::saveScreenshot (after, name + "-closed");
        EXPECT_LT (guitest::countDifferentPixels (without (before, e, status), without (after, e, status), 8), 20)
            << row.name << ": its image stayed on the page";
    }
    EXPECT_EQ (e.page().footer().statusText(), "Invalid or incompatible patch.");
}

// Another program's window over the page closes while the program is reading the server for
// something else (here the pointer's place, as JUCE's mouse handling often does): the uncovered area's
// expose event comes with that reply and waits in the connection's queue, with nothing new on the
// connection to wake the event loop. The window repaints the area all the same.
TEST_F (UncoveredPageTest, AnAreaUncoveredWhileTheProgramReadsTheServerIsRepainted)
{
    auto& e = openOnScreen();
    const auto before = screenOf (e);
    if (before.isNull())
        GTEST_SKIP() << "no X display to read back";

    // A loaded machine (or a sanitizer build) shows and repaints later: each screen is looked at again
    // for up to five seconds (the fault this guards against left the image there until the mouse moved).
    const auto screenOnceSettled = [&] (auto&& settled)
    {
        auto screen = screenOf (e);
        for (int waited = 0; waited < 5000 && ! settled (screen); waited += 100)
        {
            runFor (100);
            screen = screenOf (e);
        }
        return screen;
    };
    auto cover = std::make_unique<guitest::ForeignWindow> (juce::Rectangle<int> (60, 160, 420, 560), 0xd02020u);
    runFor (300);
    const auto covered = screenOnceSettled ([&] (const juce::Image& s) { return guitest::countDifferentPixels (before, s, 8) > 100000; });
    EXPECT_GT (guitest::countDifferentPixels (before, covered, 8), 100000) << "the window showed over the page";

    cover.reset();
    juce::Thread::sleep (100);
    juce::ignoreUnused (juce::Desktop::getMousePosition());
    runFor (200);
    const auto after = screenOnceSettled ([&] (const juce::Image& s) { return guitest::countDifferentPixels (before, s, 8) < 20; });
    guitest::saveScreenshot (after, "uncovered-page-foreign-window-closed");
    EXPECT_LT (guitest::countDifferentPixels (before, after, 8), 20) << "its image stayed on the page";
}

} // namespace
