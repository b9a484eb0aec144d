/*
 * Builds a small component tree coloured from the palette in force, switches the global theme,
 * runs applyThemeToComponent on the root and checks which colours moved to the new palette. The
 * old theme's key is taken before the switch, because afterwards the globals describe only the new
 * theme. The same tree is then switched back, so the second half depends on the state the first
 * half leaves.
 */
#include "tests/editor/GuiTestSupport.h"

#include "ui/ApplyTheme.h"
#include "ui/Palette.h"

namespace
{
class ApplyThemeTest : public guitest::GuiTest {};

struct CountingClient : juce::Component, ui::ThemeClient
{
    void themeChanged (int previousThemeKey) override { keys.push_back (previousThemeKey); }
    // Keys in call order: comparing the whole vector catches a missed, repeated or wrongly keyed
    // notification.
    std::vector<int> keys;
};
} // namespace

// A small tree themed in the original dark palette, switched to Sand / Sunset: palette colours set on
// components follow their slots (alpha kept, grandchildren too), fixed colours stay, unset colours
// stay unset, clients get the previous key and text editors the new placeholder colour.
TEST_F (ApplyThemeTest, PaletteColoursFollowFixedOnesStay)
{
    const auto before = makeThemePalette (0, 0);
    const int previousKey = makeThemeKey (currentTheme, currentAccent);

    juce::Component root;
    juce::Label text, fixedText;
    juce::Slider knob;
    // The keyboard component keeps a reference to this state, so the state is declared first and
    // destroyed after it.
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    juce::TextEditor search;
    juce::Component group;
    CountingClient client;
    juce::ComboBox nested;

    text.setColour (juce::Label::textColourId, paletteText);
    text.setColour (juce::Label::backgroundColourId, palettePanel.withAlpha (0.4f));
    fixedText.setColour (juce::Label::textColourId, juce::Colour (0xff123456));
    knob.setColour (juce::Slider::rotarySliderFillColourId, paletteAccent2);
    knob.setColour (juce::Slider::trackColourId, paletteAccent4.withAlpha (0.25f));
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffdddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff222222));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, paletteAccent1);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, paletteAccent1.withAlpha (0.3f));
    search.setTextToShowWhenEmpty ("Search presets...", paletteMutedText);
    nested.setColour (juce::ComboBox::backgroundColourId, paletteField);

    for (auto* c : std::initializer_list<juce::Component*> { &text, &fixedText, &knob, &keyboard, &search, &group })
        root.addAndMakeVisible (c);
    // The combo box is reached only by walking on through a plain component and then through a
    // theme client.
    group.addAndMakeVisible (client);
    client.addAndMakeVisible (nested);

    setUiTheme (7, 3, false);
    const auto after = makeThemePalette (7, 3);
    applyThemeToComponent (root, previousKey);

    // Slot 4 is the text colour: 0xffe9edf2 in theme 0 becomes 0xff29241e in theme 7.
    EXPECT_EQ (text.findColour (juce::Label::textColourId), after[4]);
    EXPECT_EQ (text.findColour (juce::Label::backgroundColourId), after[2].withAlpha (0.4f));
    EXPECT_EQ (fixedText.findColour (juce::Label::textColourId), juce::Colour (0xff123456));
    // A colour written here would override the look and feel's colour for this label from then on.
    EXPECT_FALSE (fixedText.isColourSpecified (juce::Label::backgroundColourId));
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderFillColourId), after[7]);
    EXPECT_EQ (knob.findColour (juce::Slider::trackColourId), after[9].withAlpha (0.25f));
    EXPECT_FALSE (knob.isColourSpecified (juce::Slider::thumbColourId));
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::whiteNoteColourId), juce::Colour (0xffdddddd));
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::blackNoteColourId), juce::Colour (0xff222222));
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId), after[6]);
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId), after[6].withAlpha (0.3f));
    // JUCE sets the placeholder text and its colour in one call, so recolouring must pass the old
    // text along.
    EXPECT_EQ (search.getTextToShowWhenEmpty(), "Search presets...");
    EXPECT_EQ (nested.findColour (juce::ComboBox::backgroundColourId), after[1]);
    EXPECT_EQ (client.keys, std::vector<int> { previousKey });
    // Guards the checks above: with equal text colours in both palettes they would pass without
    // any remapping.
    EXPECT_NE (before[4], after[4]);

    // Back again: everything returns to the original dark colours.
    setUiTheme (0, 0, false);
    // The key must name the palette the components hold now, theme 7 with accent 3; previousKey
    // would not match their colours.
    applyThemeToComponent (root, makeThemeKey (7, 3));
    EXPECT_EQ (text.findColour (juce::Label::textColourId), before[4]);
    EXPECT_EQ (knob.findColour (juce::Slider::trackColourId), before[9].withAlpha (0.25f));
    EXPECT_EQ (client.keys, (std::vector<int> { previousKey, makeThemeKey (7, 3) }));
}
