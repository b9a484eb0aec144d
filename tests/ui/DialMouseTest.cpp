#include "tests/editor/GuiTestSupport.h"

#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/ParameterControl.h"
#include "engine/VornProcessor.h"

namespace
{
using guitest::mouseEvent;

// Counts the host gestures of one parameter.
struct GestureCounter : juce::AudioProcessorListener
{
    explicit GestureCounter (int indexToWatch) : index (indexToWatch) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { begins += i == index ? 1 : 0; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ends += i == index ? 1 : 0; }

    int index, begins = 0, ends = 0;
};

class DialMouseTest : public guitest::GuiTest
{
protected:
    VornProcessor processor;
};
} // namespace

// A right press, drag and release never move the knob and never open a host gesture, with or
// without a callback, on both styles; a left drag moves it inside one balanced gesture.
TEST_F (DialMouseTest, RightButtonNeverDragsAndGesturesStayBalanced)
{
    const struct { bool horizontal; bool withCallback; } cases[] = {
        { false, false }, { false, true }, { true, false }, { true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.horizontal ? "horizontal" : "rotary") + (c.withCallback ? " with callback" : " without callback"));

        ParameterControl control (processor, 24, c.horizontal ? "" : "SUSTAIN", paletteAccent2, c.horizontal);
        control.setBounds (0, 0, c.horizontal ? 200 : 78, c.horizontal ? 30 : 80);
        auto& dial = control.dial();
        dial.setValue (0.5, juce::sendNotificationSync);

        int calls = 0;
        if (c.withCallback)
            dial.setRightClickCallback ([&calls] { ++calls; });

        GestureCounter gestures (24);
        processor.addListener (&gestures);

        // Right press near the start of the track, drag far away, release.
        const juce::Point<float> down (5.0f, 20.0f), away (120.0f, -60.0f);
        dial.mouseDown (mouseEvent (dial, down, guitest::rightButton(), down));
        dial.mouseDrag (mouseEvent (dial, away, guitest::rightButton(), down, 1, true));
        dial.mouseUp (mouseEvent (dial, away, guitest::rightButton(), down, 1, true));

        EXPECT_FLOAT_EQ (processor.rawParameters[24]->load(), 0.5f);
        EXPECT_EQ (gestures.begins, 0);
        EXPECT_EQ (gestures.ends, 0);
        EXPECT_EQ (calls, c.withCallback ? 1 : 0);

        // The left button still drags, inside one gesture.
        const juce::Point<float> leftDown (40.0f, 20.0f), leftAway (150.0f, 2.0f);
        dial.mouseDown (mouseEvent (dial, leftDown, guitest::leftButton(), leftDown));
        dial.mouseDrag (mouseEvent (dial, leftAway, guitest::leftButton(), leftDown, 1, true));
        dial.mouseUp (mouseEvent (dial, leftAway, guitest::leftButton(), leftDown, 1, true));

        EXPECT_NE (processor.rawParameters[24]->load(), 0.5f);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);

        processor.removeListener (&gestures);
    }
}

TEST_F (DialMouseTest, RightPressOnMidiComboBoxNeverOpensTheList)
{
    ui::Look look;
    juce::Component window;
    ui::MidiComboBox box;
    window.setLookAndFeel (&look);
    window.setBounds (0, 0, 200, 60);
    window.addAndMakeVisible (box);
    box.setBounds (10, 10, 150, 24);
    box.addItemList ({ "Sine", "Triangle", "Saw" }, 1);

    const juce::Point<float> at (40.0f, 12.0f);

    // Without a callback the right press is the combo box's own (which does not open either).
    box.mouseDown (mouseEvent (box, at, guitest::rightButton(), at));
    box.mouseUp (mouseEvent (box, at, guitest::rightButton(), at));
    EXPECT_FALSE (box.isPopupActive());

    int calls = 0;
    juce::Point<float> reported;
    box.setRightClickCallback ([&] (const juce::MouseEvent& e) { ++calls; reported = e.position; });

    box.mouseDown (mouseEvent (box, at, guitest::rightButton(), at));
    box.mouseUp (mouseEvent (box, at, guitest::rightButton(), at));
    guitest::pumpMessages();

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (reported, at);
    EXPECT_FALSE (box.isPopupActive());

    // A left press does ask for the list (shown by a posted call that finds the box gone: the test
    // display has no window manager for the menu window).
    box.mouseDown (mouseEvent (box, at, guitest::leftButton(), at));
    EXPECT_TRUE (box.isPopupActive());
    box.mouseUp (mouseEvent (box, at, guitest::leftButton(), at));

    window.setLookAndFeel (nullptr);
}

// The focus tip: shown for focus by the Tab key when the dial has a tooltip, not for focus by the
// mouse, not for an empty tooltip; gone on focus loss and on a mouse press.
TEST_F (DialMouseTest, TabFocusShowsTheTooltip)
{
    juce::Component window;
    ui::Dial dial;
    window.setBounds (0, 0, 800, 600);
    window.addAndMakeVisible (dial);
    dial.setBounds (20, 20, 80, 100);

    dial.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (dial.focusTooltip(), nullptr); // empty tooltip

    dial.setTooltip ("Amp sustain: level held while the note is held.");
    dial.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (dial.focusTooltip(), nullptr);
    dial.focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (dial.focusTooltip(), nullptr);

    dial.focusGained (juce::Component::focusChangedByTabKey);
    ASSERT_NE (dial.focusTooltip(), nullptr);
    EXPECT_EQ (dial.focusTooltip()->getParentComponent(), &window);
    EXPECT_TRUE (dial.focusTooltip()->isVisible());
    // Anchored at the dial's bottom-right corner (100, 120): JUCE's look puts a tip in the upper-left
    // quarter of its parent 24 right of and 6 below that point.
    EXPECT_EQ (dial.focusTooltip()->getPosition(), juce::Point<int> (124, 126));

    dial.focusLost (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (dial.focusTooltip(), nullptr);

    dial.focusGained (juce::Component::focusChangedByTabKey);
    ASSERT_NE (dial.focusTooltip(), nullptr);
    const juce::Point<float> at (40.0f, 40.0f);
    dial.mouseDown (mouseEvent (dial, at, guitest::rightButton(), at));
    EXPECT_EQ (dial.focusTooltip(), nullptr);
}
