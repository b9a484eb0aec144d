#include "library/UserSavePanel.h"

#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"

UserSavePanel::UserSavePanel()
{
    setComponentID ("userSavePanel");
    setWantsKeyboardFocus (true);

    nameEditor.setComponentID ("userPresetName");
    nameEditor.setInputRestrictions (80);
    categoryEditor.setComponentID ("userPresetCategory");
    categoryEditor.setInputRestrictions (40);
    categoryEditor.setTextToShowWhenEmpty ("Unsorted", paletteMutedText);
    notesEditor.setComponentID ("userPresetNotes");
    notesEditor.setInputRestrictions (4096);
    notesEditor.setMultiLine (true, true);
    notesEditor.setReturnKeyStartsNewLine (true);
    notesEditor.setTextToShowWhenEmpty ("Playing tips, macro assignments, or what inspired this sound...", paletteMutedText);

    for (auto* field : { &nameEditor, &categoryEditor, &notesEditor })
    {
        field->setFont (makeUiFont (14.0f, 0));
        field->setColour (juce::TextEditor::backgroundColourId, paletteBackground);
        field->setColour (juce::TextEditor::textColourId, paletteText);
        field->onEscapeKey = [this] { cancel(); };
    }

    errorLabel.setComponentID ("userSaveError");
    errorLabel.setFont (makeUiFont (12.0f, 0));
    errorLabel.setColour (juce::Label::textColourId, paletteAccent1);

    saveButton.setComponentID ("saveUserVariation");
    saveButton.setTooltip ("Save a new copy to User presets. Existing sounds are never overwritten.");
    exportButton.setComponentID ("exportUserPreset");
    cancelButton.setComponentID ("cancelUserSave");
    cancelButton.onClick = [this] { cancel(); };

    for (juce::Component* c : std::initializer_list<juce::Component*> { &nameEditor, &categoryEditor, &notesEditor,
                                                                        &errorLabel, &saveButton, &exportButton,
                                                                        &cancelButton })
        addAndMakeVisible (c);
}

UserSavePanel::~UserSavePanel() = default;

void UserSavePanel::cancel()
{
    if (onCancel)
        onCancel();
}

void UserSavePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.72f));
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
    nameEditor.setBounds (394, 317, 592, 34);
    categoryEditor.setBounds (394, 394, 592, 34);
    notesEditor.setBounds (394, 470, 592, 160);
    errorLabel.setBounds (394, 640, 592, 36);
    exportButton.setBounds (394, 697, 154, 32);
    cancelButton.setBounds (662, 697, 118, 32);
    saveButton.setBounds (792, 697, 194, 32);
}
