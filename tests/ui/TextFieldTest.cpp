// A text field on the desktop: its caret exists, and shows, only while the field has the keyboard
// focus, and typing still reaches it.
#include "tests/editor/GuiTestSupport.h"

#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace
{
// Searches depth first, the component itself before its children, and gives the first caret met or
// nullptr, so it may sit at any depth inside the field.
juce::CaretComponent* findCaret (juce::Component& c)
{
    if (auto* caret = dynamic_cast<juce::CaretComponent*> (&c))
        return caret;
    for (auto* child : c.getChildren())
        if (auto* caret = findCaret (*child))
            return caret;
    return nullptr;
}
} // namespace

TEST (TextFieldTest, CaretLivesWithTheKeyboardFocus)
{
    juce::Component window;
    ui::TextField field;
    juce::TextButton other;
    window.addAndMakeVisible (field);
    window.addAndMakeVisible (other);
    field.setBounds (0, 0, 200, 30);
    other.setBounds (0, 40, 200, 30);
    window.setBounds (100, 100, 200, 80);
    window.setVisible (true);
    // A component can take the keyboard focus only while it is showing in a desktop window, so
    // this comes before any grab.
    window.addToDesktop (0);
    EXPECT_EQ (findCaret (field), nullptr);

    field.grabKeyboardFocus();
    // The focus change may need window events to be handled, so they are pumped for up to 2000 ms.
    ASSERT_TRUE (guitest::pumpUntil ([&field] { return field.hasKeyboardFocus (false); }, 2000));
    auto* caret = findCaret (field);
    ASSERT_NE (caret, nullptr);
    EXPECT_TRUE (caret->isVisible());
    EXPECT_TRUE (guitest::pressKey (field, juce::KeyPress ('a', {}, 'a')));
    EXPECT_EQ (field.getText(), "a");

    other.grabKeyboardFocus();
    ASSERT_TRUE (guitest::pumpUntil ([&other] { return other.hasKeyboardFocus (false); }, 2000));
    // Searches again, because the earlier pointer may dangle by now.
    EXPECT_EQ (findCaret (field), nullptr);

    window.removeFromDesktop();
}
