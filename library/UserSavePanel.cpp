#include "library/UserSavePanel.h"

#include "editor/ui/PanelBox.h"
#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"

UserSavePanel::UserSavePanel()
{
    setComponentID ("userSavePanel");
    setWantsKeyboardFocus (true);
    cancelButton.setBounds (852, 298, 88, 30);
    cancelButton.onClick = [this] { if (onClose) onClose(); };
    addAndMakeVisible (cancelButton);
}

UserSavePanel::~UserSavePanel() = default;

void UserSavePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    drawPanelBox (g, 400, 275, 580, 395);
    g.setColour (paletteText);
    g.setFont (makeUiFont (21.0f, juce::Font::bold));
    g.drawText ("SAVE USER PRESET", 435, 295, 380, 35, juce::Justification::centredLeft, true);
}

bool UserSavePanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}
