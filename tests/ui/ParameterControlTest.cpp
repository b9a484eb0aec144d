/*
 * Exercises ParameterControl, a captioned knob tied by index to one parameter of a VornProcessor.
 * Text goes in through the dial's value box and gestures through hand-made mouse events; the
 * results are read back from the processor's raw value, the box's text and the callback or message
 * that should follow. That covers the whole path from box to dial to parameter and back to the
 * formatted text. Other tests check layout, ids and tooltips, theme colours and the change of look
 * on a new parent. Notifications are synchronous, so no message loop has to run between a step and
 * its check.
 */
#include "tests/editor/GuiTestSupport.h"

#include "ui/ApplyTheme.h"
#include "ui/Look.h"
#include "ui/ParameterControl.h"
#include "ui/ParameterText.h"
#include "ui/StatusPoster.h"
#include "engine/VornProcessor.h"

namespace
{
using guitest::mouseEvent;

// Each test gets its own fixture and so its own processor, which starts at the table defaults. The
// cases inside one test share that processor, and a value set by one row is still there for the
// next.
class ParameterControlTest : public guitest::GuiTest
{
protected:
    // A juce::Slider keeps its text box as a child Label, so the first Label among the dial's
    // direct children is the value box. The dial owns it and may replace it, so look it up again
    // after a change of look. The result is nullptr when there is no box, hence the assertion
    // after each call.
    static juce::Label* findValueBox (ParameterControl& control)
    {
        for (auto* child : control.dial().getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // Gives the value in the parameter's own unit, not normalised to 0..1: a cutoff reads 1000, a
    // sustain of 80% reads 0.8.
    float valueOf (int index) const { return processor.rawParameters[(size_t) index]->load(); }

    // Lives in the fixture, so it outlives the controls, which are locals of the tests.
    VornProcessor processor;
};
} // namespace

TEST_F (ParameterControlTest, ShowsTheFormattedValueAtOnce)
{
    // Nothing sets these parameters first, so the texts are those of the defaults: index 22 starts
    // at 0.005 s and shows "5 ms". Changing such a default in the table means changing its row
    // here.
    const struct { int index; const char* text; } cases[] = {
        { 22, "5 ms" }, { 24, "80.0%" }, { 290, "1000 Hz" }, { 43, "-12.0 dB" }, { 3, "1.00x" },
    };

    for (const auto& c : cases)
    {
        // The text is checked straight after construction, with no bounds set and no parent, so it
        // can't depend on a later layout or repaint.
        ParameterControl control (processor, c.index, "CAP", paletteAccent2, false);
        auto* box = findValueBox (control);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), juce::String (c.text)) << c.index;
        // Asks the dial's own conversion as well, since the label's text alone would not show that
        // the dial formats later values the same way.
        EXPECT_EQ (control.dial().getTextFromValue (control.dial().getValue()), juce::String (c.text));
    }
}

// Text typed into the value box reaches the parameter through the knob's own parsing.
TEST_F (ParameterControlTest, TypedValuesReachTheParameter)
{
    // The expected numbers are in the parameter's stored unit. "50" at index 24 is read as percent
    // and stored as 0.5; "-6 dB" there is a gain, 10^(-6/20) = 0.501.
    const struct { int index; const char* typed; float expected; } cases[] = {
        { 24, "50", 0.5f },
        { 22, "250ms", 0.25f },
        { 22, "250 MS", 0.25f },
        { 22, "0.25 s", 0.25f },
        { 291, "35", 0.35f },
        { 24, "150", 1.0f },     // clamped into the range
        // Typed units where they fit, and a decimal comma.
        { 290, "2k", 2000.0f },
        { 290, "1.5 kHz", 1500.0f },
        { 290, "3 kHz", 3000.0f },
        { 24, "-6 dB", 0.50118723f },
        { 24, "70,5", 0.705f },
        { 25, "1,5 s", 1.5f },
        { 22, "20", 2.0f },      // a bare number is seconds: the 2 s maximum
    };

    for (const auto& c : cases)
    {
        ParameterControl control (processor, c.index, "CAP", paletteAccent2, false);
        auto* box = findValueBox (control);
        ASSERT_NE (box, nullptr);
        // The synchronous notification runs the dial's listener before setText returns, so the
        // text is already parsed and the parameter written when the next line reads it.
        box->setText (c.typed, juce::sendNotificationSync);
        // Relative: a cutoff comes back through its skewed normalised range.
        EXPECT_NEAR (valueOf (c.index), c.expected, 1.0e-6f * std::max (1.0f, std::abs (c.expected))) << c.index << " \"" << c.typed << "\"";
    }
}

// A text without a number is refused: the parameter keeps its value and the box shows it again.
TEST_F (ParameterControlTest, TypedTextWithoutANumberKeepsTheValue)
{
    // Rows 22 and 43 start away from their defaults (0.25 s instead of 0.005, -6 dB instead of
    // -12), so falling back to the default would fail just as taking a wrong number would.
    const struct { int index; float before; const char* typed; const char* shown; } cases[] = {
        { 1, 0.3f, "abc", "0.30" },      // A bend
        { 7, 0.8f, "xyz", "80.0%" },     // A level
        { 22, 0.25f, "ms", "250 ms" },   // amp attack
        { 43, -6.0f, "", "-6.0 dB" },    // output gain
    };

    for (const auto& c : cases)
    {
        auto* parameter = processor.parameterObjects[(size_t) c.index];
        // The host-facing setter takes a normalised value, so the plain one is converted first. It
        // is set before the control is built, which then starts from it.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.before));
        ParameterControl control (processor, c.index, "CAP", paletteAccent2, false);
        auto* box = findValueBox (control);
        ASSERT_NE (box, nullptr);
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_NEAR (valueOf (c.index), c.before, 1.0e-6f) << c.index << " \"" << c.typed << "\"";
        // setText has put the refused text into the label, so finding "0.30" there shows that the
        // dial wrote the old value back over "abc".
        EXPECT_EQ (box->getText(), juce::String (c.shown)) << c.index;
    }
}

// A unit that does not fit keeps the value, and the window the knob lies in is told which units the
// box takes.
TEST_F (ParameterControlTest, ARefusedUnitKeepsTheValueAndTellsTheWindow)
{
    // Stands in for the editor window and records each message. The control gets no pointer to it:
    // being its child is the only link between them.
    struct Window final : juce::Component, ui::StatusPoster
    {
        void postStatus (const juce::String& text) override { posted.add (text); }
        juce::StringArray posted;
    };

    // A null told means that no message is expected. The units named depend on the parameter:
    // index 293 refuses "-6 dB" because it takes % alone, whereas index 24 accepts it in the test
    // of typed values.
    const struct { int index; float before; const char* typed; const char* shown; const char* told; } cases[] = {
        { 25, 0.15f, "2 kHz", "150 ms", "This box takes s or ms. The value was not changed." },
        { 25, 0.15f, "1 min", "150 ms", "This box takes s or ms. The value was not changed." },
        { 290, 1000.0f, "250 ms", "1000 Hz", "This box takes Hz or kHz (as in 2k). The value was not changed." },
        { 293, 1.0f, "-6 dB", "100%", "This box takes %. The value was not changed." },
        { 1, 0.3f, "abc", "0.30", nullptr },  // no number: refused as before, without a word
    };

    for (const auto& c : cases)
    {
        auto* parameter = processor.parameterObjects[(size_t) c.index];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.before));
        // A new window per row keeps the list of messages empty at the start, so the comparison
        // below sees this row's messages alone.
        Window window;
        ParameterControl control (processor, c.index, "CAP", paletteAccent2, false);
        // Has to come before the typing, or there is no window above the control when the refusal
        // is reported.
        window.addAndMakeVisible (control);
        auto* box = findValueBox (control);
        ASSERT_NE (box, nullptr);
        box->setText (c.typed, juce::sendNotificationSync);
        // The tolerance grows with the value, 0.001 Hz at 1000 Hz, and stays at 1e-6 for values up
        // to 1.
        EXPECT_NEAR (valueOf (c.index), c.before, 1.0e-6f * std::max (1.0f, c.before)) << c.index << " \"" << c.typed << "\"";
        EXPECT_EQ (box->getText(), juce::String (c.shown)) << c.index;
        // Comparing whole lists also catches a message that is posted twice, or one posted where
        // silence is expected.
        EXPECT_EQ (window.posted, c.told != nullptr ? juce::StringArray (c.told) : juce::StringArray()) << c.typed;
    }
}

TEST_F (ParameterControlTest, DoubleClickAndAltClickReturnToTheTableDefault)
{
    ParameterControl control (processor, 24, "SUSTAIN", paletteAccent2, false);
    control.setBounds (0, 0, 78, 80);

    control.dial().setValue (0.3, juce::sendNotificationSync);
    // Makes sure that the value really left its default of 0.8; otherwise the reset below would
    // pass without doing anything.
    ASSERT_NEAR (valueOf (24), 0.3f, 1.0e-6f);

    // In the dial's coordinates. At this size the dial is 64 high with an 18 high text box below,
    // so y = 30 lies on the knob and not on the box.
    const juce::Point<float> centre (39.0f, 30.0f);
    control.dial().mouseDoubleClick (mouseEvent (control.dial(), centre, guitest::leftButton(), centre, 2));
    EXPECT_FLOAT_EQ (valueOf (24), vorn::parameterTable[24].defaultValue);

    // Moves away from the default again, so that the Alt-click has something to undo.
    control.dial().setValue (0.1, juce::sendNotificationSync);
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    // Press and release share one point, so no drag can alter the value between them.
    control.dial().mouseDown (mouseEvent (control.dial(), centre, altLeft, centre));
    control.dial().mouseUp (mouseEvent (control.dial(), centre, altLeft, centre));
    EXPECT_FLOAT_EQ (valueOf (24), vorn::parameterTable[24].defaultValue);
}

TEST_F (ParameterControlTest, DialBoundsOfBothStyles)
{
    // The upright style keeps 16 pixels above the dial even for an empty caption: 80 - 16 = 64.
    // The horizontal style reserves 58 pixels on the left only if there is a caption: 181 - 58 =
    // 123. Where the space is too small the size stops at 0 and does not go negative, as with 10 -
    // 16 and 40 - 58.
    const struct { bool horizontal; const char* caption; int w, h; juce::Rectangle<int> dial; } cases[] = {
        { false, "ATTACK", 78, 80, { 0, 16, 78, 64 } },
        { false, "", 78, 80, { 0, 16, 78, 64 } },
        { false, "ATTACK", 40, 10, { 0, 16, 40, 0 } },
        { true, "GLIDE", 181, 27, { 58, 0, 123, 27 } },
        { true, "", 145, 32, { 0, 0, 145, 32 } },
        { true, "GLIDE", 40, 27, { 58, 0, 0, 27 } },
    };

    for (const auto& c : cases)
    {
        ParameterControl control (processor, 76, c.caption, paletteAccent2, c.horizontal);
        control.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (control.dial().getBounds(), c.dial) << c.horizontal << " " << c.caption << " " << c.w;
        EXPECT_EQ (control.dial().getSliderStyle(),
                   c.horizontal ? juce::Slider::LinearHorizontal : juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (control.dial().getTextBoxPosition(), c.horizontal ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow);
        // This is the width asked for, not the one laid out: it stays 66 even in the row whose
        // dial is 0 wide.
        EXPECT_EQ (control.dial().getTextBoxWidth(), c.horizontal ? 66 : 70);
        EXPECT_EQ (control.dial().getTextBoxHeight(), c.horizontal ? 22 : 18);
    }
}

TEST_F (ParameterControlTest, RightPressOnTheCaptionCallsTheDialsCallback)
{
    ParameterControl control (processor, 290, "CUTOFF", paletteAccent2, false);
    control.setBounds (0, 0, 78, 80);

    int calls = 0;
    // In the control's coordinates, within the 16 pixel strip above the dial, so the press belongs
    // to the control itself.
    const juce::Point<float> caption (39.0f, 8.0f);

    control.mouseDown (mouseEvent (control, caption, guitest::rightButton(), caption));
    EXPECT_EQ (calls, 0); // no callback set: nothing happens

    // The callback is set on the dial only; a right press on the caption has to be passed on to
    // it.
    control.dial().setRightClickCallback ([&calls] { ++calls; });
    control.mouseDown (mouseEvent (control, caption, guitest::leftButton(), caption));
    EXPECT_EQ (calls, 0);
    control.mouseDown (mouseEvent (control, caption, guitest::rightButton(), caption));
    EXPECT_EQ (calls, 1);

    // Now in the dial's coordinates. The count may rise by just one for press and release
    // together.
    const juce::Point<float> knob (39.0f, 40.0f);
    control.dial().mouseDown (mouseEvent (control.dial(), knob, guitest::rightButton(), knob));
    control.dial().mouseUp (mouseEvent (control.dial(), knob, guitest::rightButton(), knob));
    EXPECT_EQ (calls, 2);
}

TEST_F (ParameterControlTest, IdsTitlesAndTooltips)
{
    ParameterControl sustain (processor, 24, "SUSTAIN", paletteAccent2, false);
    // The id is the caption in lower case, on the control and on its dial; the title comes from
    // the parameter's name instead.
    EXPECT_EQ (sustain.getComponentID(), "sustain");
    EXPECT_EQ (sustain.dial().getComponentID(), "sustain");
    EXPECT_EQ (sustain.dial().getTitle(), "Amp sustain");
    EXPECT_EQ (sustain.dial().getDescription(), "Amp sustain: " + getParameterHelpText (24));
    EXPECT_EQ (sustain.dial().getTooltip(), "Amp sustain: " + getParameterHelpText (24)
                                              + " Drag vertically. Double-click to reset. Click the value to type.");
    EXPECT_EQ (sustain.getTooltip(), sustain.dial().getTooltip());
    EXPECT_TRUE (sustain.dial().getWantsKeyboardFocus());

    // Without help text the pieces are joined all the same.
    ParameterControl source (processor, 31, "", paletteAccent2, false);
    // The double space is expected: the name ends in ": ", the help text is empty and the hint
    // about gestures begins with a space.
    EXPECT_EQ (source.dial().getTooltip(), "Mod 1 source:  Drag vertically. Double-click to reset. Click the value to type.");

    ParameterControl glide (processor, 76, "GLIDE", paletteAccent2, true);
    EXPECT_TRUE (glide.dial().getTooltip().endsWith (" Drag horizontally. Double-click to reset. Click the value to type."));
}

// The knob's accent follows the theme: as its own colour (theme client) and as the dial's colours.
TEST_F (ParameterControlTest, AccentFollowsTheTheme)
{
    ParameterControl control (processor, 290, "CUTOFF", paletteAccent3, false);
    // Must be taken before setUiTheme, because it is built from the current theme and accent,
    // which that call replaces.
    const int previousKey = makeThemeKey (currentTheme, currentAccent);

    setUiTheme (5, 4, false);
    applyThemeToComponent (control, previousKey);

    const auto expected = makeThemePalette (5, 4)[8];
    EXPECT_EQ (control.getAccent(), expected);
    // Both colours are checked on a rotary dial, so the accent must reach the linear style's track
    // colour too.
    EXPECT_EQ (control.dial().findColour (juce::Slider::rotarySliderFillColourId), expected);
    EXPECT_EQ (control.dial().findColour (juce::Slider::trackColourId), expected);
}

// Moving a knob into a tree with the editor's look rebuilds its text box through that look.
TEST_F (ParameterControlTest, TextBoxIsRebuiltByTheLookOfItsNewParent)
{
    ParameterControl control (processor, 24, "SUSTAIN", paletteAccent2, false);
    control.setBounds (0, 0, 78, 80);
    auto* before = findValueBox (control);
    ASSERT_NE (before, nullptr);
    // Establishes that the font differs beforehand, so finding it later proves that the look was
    // applied.
    EXPECT_NE (before->getFont().getTypefaceName(), "Segoe UI");

    ui::Look look;
    juce::Component page;
    page.setLookAndFeel (&look);
    // The page already has its look at this point, so the rebuild must come from the move to a new
    // parent and not from setLookAndFeel.
    page.addAndMakeVisible (control);

    // The rebuild replaces the label, so the pointer in before must not be used from here on.
    auto* after = findValueBox (control);
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getFont().getTypefaceName(), "Segoe UI");
    EXPECT_FLOAT_EQ (after->getFont().getHeight(), 12.0f);
    EXPECT_EQ (after->findColour (juce::Label::textColourId), paletteText);
    EXPECT_EQ (after->findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    // The new label starts without the old one's content, so the value's text has to be filled in
    // again.
    EXPECT_EQ (after->getText(), "80.0%");

    // The control is declared first and outlives both page and look. It is taken off the page, and
    // the page lets go of the look, before the look is destroyed.
    page.removeChildComponent (&control);
    page.setLookAndFeel (nullptr);
}
