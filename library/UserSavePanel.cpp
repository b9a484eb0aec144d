/*
 * Shows a form of three text boxes and three buttons over a dimmed background, and keeps no preset
 * data beyond what the boxes hold. Texts enter through fill and leave through fields. The buttons
 * only pass a click on to a callback or to requestClose, so the saving, exporting and closing are
 * up to the owner. Painting and layout use the same fixed coordinates, so headings and widgets
 * have to be moved together.
 */
#include "library/UserSavePanel.h"

#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"

UserSavePanel::UserSavePanel()
{
    setComponentID ("userSavePanel");
    setWantsKeyboardFocus (true);

    nameField.setComponentID ("userPresetName");
    nameField.setInputRestrictions (80);
    categoryField.setComponentID ("userPresetCategory");
    categoryField.setInputRestrictions (40);
    categoryField.setTextToShowWhenEmpty ("Unsorted", paletteMutedText);
    notesField.setComponentID ("userPresetNotes");
    notesField.setInputRestrictions (4096);
    notesField.setMultiLine (true, true);
    notesField.setReturnKeyStartsNewLine (true);
    notesField.setTextToShowWhenEmpty ("Playing tips, macro assignments, or what inspired this sound...", paletteMutedText);

    // The text box with the focus receives Escape itself, so each one has to pass it on to
    // requestClose.
    for (auto* field : { &nameField, &categoryField, &notesField })
    {
        field->setFont (makeUiFont (14.0f, 0));
        field->setColour (juce::TextEditor::backgroundColourId, paletteBackground);
        field->setColour (juce::TextEditor::textColourId, paletteText);
        field->onEscapeKey = [this] { requestClose(); };
    }

    errorText.setComponentID ("userSaveError");
    errorText.setFont (makeUiFont (12.0f, 0));
    errorText.setColour (juce::Label::textColourId, paletteAccent1);

    saveVariationButton.setComponentID ("saveUserVariation");
    saveVariationButton.setTooltip ("Save a new copy to User presets. Existing sounds are never overwritten.");
    exportPatchButton.setComponentID ("exportUserPreset");
    cancelButton.setComponentID ("cancelUserSave");
    // The callback is looked up at the click, so it may be set after construction; until then a
    // click does nothing.
    saveVariationButton.onClick = [this] { if (onSave) onSave(); };
    exportPatchButton.onClick = [this] { if (onExport) onExport(); };
    cancelButton.onClick = [this] { requestClose(); };

    // The list type is spelled out because the pointers differ in type and would not deduce to
    // one.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &nameField, &categoryField, &notesField,
                                                                        &errorText, &saveVariationButton, &exportPatchButton,
                                                                        &cancelButton })
        addAndMakeVisible (c);
}

UserSavePanel::~UserSavePanel() = default;

void UserSavePanel::fill (const vorn::browser::SavePanelFields& fields)
{
    // With false, filling the box does not report a text change to its listeners.
    nameField.setText (fields.name, false);
    categoryField.setText (fields.category, false);
    notesField.setText (fields.notes, false);
}

vorn::browser::SavePanelFields UserSavePanel::fields() const
{
    return { nameField.getText(), categoryField.getText(), notesField.getText() };
}

void UserSavePanel::showError (const juce::String& text)
{
    // A message stays until the next call; an empty text clears it.
    errorText.setText (text, juce::dontSendNotification);
}

void UserSavePanel::setSaving (bool saving)
{
    // Export and Cancel stay usable during a save.
    saveVariationButton.setEnabled (! saving);
}

void UserSavePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.72f));
    // The box spans x 370 to 1010, and the contents run from 394 to 986, which leaves a margin of
    // 24 on both sides.
    drawPanelBox (g, 370, 185, 640, 570);

    auto text = [&g] (const char* s, juce::Colour colour, float size, bool bold, int x, int y, int w, int h)
    {
        g.setColour (colour);
        g.setFont (makeUiFont (size, bold ? juce::Font::bold : 0));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };

    text ("SAVE TO USER PRESETS", paletteText, 21.0f, true, 394, 207, 590, 32);
    text ("Each save creates a new variation. Your original stays unchanged.", paletteMutedText, 12.0f, false, 394, 248, 590, 25);
    text ("NAME", paletteAccent1, 11.0f, true, 394, 290, 590, 20);
    text ("CATEGORY", paletteAccent4, 11.0f, true, 394, 367, 590, 20);
    text ("NOTES", paletteAccent2, 11.0f, true, 394, 443, 590, 20);
}

void UserSavePanel::resized()
{
    // Each box starts 27 below the top of its heading in paint, as 290 + 27 = 317 for the name.
    nameField.setBounds (394, 317, 592, 34);
    categoryField.setBounds (394, 394, 592, 34);
    notesField.setBounds (394, 470, 592, 160);
    errorText.setBounds (394, 640, 592, 36);
    exportPatchButton.setBounds (394, 697, 154, 32);
    cancelButton.setBounds (662, 697, 118, 32);
    saveVariationButton.setBounds (792, 697, 194, 32);
}
