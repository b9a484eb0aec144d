/*
 * Walks a component tree depth first and moves stored colours from the previous palette to the
 * current one. At each component, theme clients go first, then the text editor placeholder, then
 * the listed colour ids, then the children. The current palette must already be the new one, since
 * the remapping and the placeholder colour read it during the walk.
 */
#include "ui/ApplyTheme.h"

#include "ui/Palette.h"

#include <array>

namespace
{
// The component colours that may hold palette colours.
const std::array<int, 33> themedColourIds {
    juce::ComboBox::arrowColourId, juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
    juce::ComboBox::textColourId,
    juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::textColourId,
    juce::ListBox::backgroundColourId,
    juce::MidiKeyboardComponent::blackNoteColourId, juce::MidiKeyboardComponent::keyDownOverlayColourId,
    juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::MidiKeyboardComponent::textLabelColourId,
    juce::MidiKeyboardComponent::whiteNoteColourId,
    juce::PopupMenu::backgroundColourId, juce::PopupMenu::highlightedBackgroundColourId,
    juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::textColourId,
    juce::ScrollBar::thumbColourId,
    juce::Slider::backgroundColourId, juce::Slider::rotarySliderFillColourId,
    juce::Slider::textBoxBackgroundColourId, juce::Slider::textBoxOutlineColourId,
    juce::Slider::textBoxTextColourId, juce::Slider::thumbColourId, juce::Slider::trackColourId,
    juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOffId,
    juce::TextButton::textColourOnId,
    juce::TextEditor::backgroundColourId, juce::TextEditor::focusedOutlineColourId,
    juce::TextEditor::outlineColourId, juce::TextEditor::textColourId,
};
} // namespace

void applyThemeToComponent (juce::Component& component, int previousThemeKey)
{
    if (auto* client = dynamic_cast<ui::ThemeClient*> (&component))
        client->themeChanged (previousThemeKey);

    // JUCE sets the placeholder's text and colour together, so the existing text is passed back in
    // to change the colour alone.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        editor->setTextToShowWhenEmpty (editor->getTextToShowWhenEmpty(), paletteMutedText);

    // Colours that a component merely inherits are skipped: setting them would pin them to the
    // component and cut it off from later look-and-feel changes. An id missing from the table
    // keeps its old colour.
    for (const auto id : themedColourIds)
        if (component.isColourSpecified (id))
            component.setColour (id, remapThemeColour (component.findColour (id, false), previousThemeKey));

    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (auto* child = component.getChildComponent (i))
            applyThemeToComponent (*child, previousThemeKey);

    // Needed even when no stored colour changed, because paint code may read the palette directly.
    component.repaint();
}
