// A window's tooltips on the desktop, the mouse moved through the window's peer: the tooltip window
// exists while the mouse is over the window (the same one while it moves from widget to widget) and
// shows the tip of the widget the mouse rests on.
#include "tests/editor/GuiTestSupport.h"
#include "tests/workshops/PeerMouse.h"

#include "editor/HoverTooltips.h"

#include <gtest/gtest.h>

namespace
{
struct TippedWidget final : juce::Component, juce::SettableTooltipClient
{
};

class HoverTooltipsTest : public guitest::GuiTest
{
protected:
    HoverTooltipsTest()
    {
        left.setTooltip ("Left");
        right.setTooltip ("Right");
        window.addAndMakeVisible (left);
        window.addAndMakeVisible (right);
        left.setBounds (0, 0, 100, 80);
        right.setBounds (100, 0, 100, 80);
        window.setBounds (100, 100, 200, 80);
    }

    /** Moves the mouse to a point of the window (outside it where negative). */
    void moveMouseTo (juce::Point<float> position) { mouse.send (position, {}); }

    juce::TooltipWindow* tipWindow()
    {
        for (auto* child : window.getChildren())
            if (auto* tips = dynamic_cast<juce::TooltipWindow*> (child))
                return tips;
        return nullptr;
    }

    juce::Component window;
    TippedWidget left, right;
    HoverTooltips tooltips { window, 700 };
    guitest::PeerMouse mouse { window };
};
} // namespace

TEST_F (HoverTooltipsTest, TheTipWindowLivesWhileTheMouseIsOverTheWindow)
{
    ASSERT_TRUE (mouse.hasPeer());
    EXPECT_FALSE (tooltips.isWatching());
    EXPECT_EQ (tipWindow(), nullptr);

    moveMouseTo ({ 50.0f, 40.0f });
    ASSERT_TRUE (tooltips.isWatching());
    const juce::Component::SafePointer<juce::TooltipWindow> first (tipWindow());
    EXPECT_NE (first, nullptr);

    moveMouseTo ({ 150.0f, 40.0f }); // from one widget to the other: the same tooltip window
    EXPECT_NE (first, nullptr);
    EXPECT_EQ (tipWindow(), first.getComponent());

    moveMouseTo ({ -10.0f, -10.0f });
    EXPECT_FALSE (tooltips.isWatching());
    EXPECT_EQ (tipWindow(), nullptr);
}

TEST_F (HoverTooltipsTest, TheTipOfTheWidgetUnderTheMouseShows)
{
    ASSERT_TRUE (mouse.hasPeer());
    window.toFront (true); // tips show for the process in front
    ASSERT_TRUE (guitest::pumpUntil ([] { return juce::Process::isForegroundProcess(); }, 2000));
    moveMouseTo ({ 50.0f, 40.0f });
    EXPECT_TRUE (guitest::pumpUntil ([this] { return tipWindow() != nullptr && tipWindow()->isVisible(); }, 3000));
}
